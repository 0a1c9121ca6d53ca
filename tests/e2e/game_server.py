#!/usr/bin/env python3
"""A loopback game server for the end-to-end run: it takes connections one after another, notes each frame it
receives (16-bit big-endian length, then the body: a big-endian message id and text) and answers each with a
frame whose body is a little-endian message id one higher and a welcome text, the order the game's scripts read."""
import os
import socket
import struct
import sys


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        piece = conn.recv(n - len(data))
        if not piece:
            return None
        data += piece
    return data


def serve(port_file, log_file):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(listener.getsockname()[1]))
    os.replace(port_file + ".tmp", port_file)
    while True:
        conn, _ = listener.accept()
        with conn:
            while True:
                head = read_exact(conn, 2)
                if head is None:
                    break
                (length,) = struct.unpack(">H", head)
                body = read_exact(conn, length)
                if body is None or length < 2:
                    break
                (msg,) = struct.unpack(">H", body[:2])
                text = body[2:].decode("utf-8", "replace")
                with open(log_file, "a") as log:
                    log.write(f"{msg} {text}\n")
                reply = struct.pack("<H", msg + 1) + f"welcome, {text}".encode()
                conn.sendall(struct.pack(">H", len(reply)) + reply)


if __name__ == "__main__":
    serve(sys.argv[1], sys.argv[2])
