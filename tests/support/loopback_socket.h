#pragma once
// Plain sockets on 127.0.0.1 for tests and benches that play the other end of a connection: a listener on an
// ephemeral port, a port that nothing listens on, and a probe for a server that is starting.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace vantor::test {

inline sockaddr_in LoopbackAddress(std::uint16_t port = 0) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

inline std::uint16_t PortOf(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

/// A listening socket on 127.0.0.1 with an ephemeral port, closed with the object. A backlog of 0 lets the
/// kernel's accept queue fill at once, for tests of a peer that never answers.
struct LoopbackListener {
    int fd = -1;
    std::uint16_t port = 0;

    explicit LoopbackListener(int backlog = 16) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        auto a = LoopbackAddress();
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0) {
            if (fd >= 0) ::close(fd);
            throw std::runtime_error("loopback listener: cannot listen");
        }
        port = PortOf(fd);
    }
    ~LoopbackListener() { ::close(fd); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    /// The next connection, without Nagle's delay, or -1 when none came within `within`.
    int Accept(std::chrono::milliseconds within = std::chrono::seconds(2)) const {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(within.count())) != 1) return -1;
        const int peer = ::accept(fd, nullptr, nullptr);
        if (peer < 0) return -1;
        int one = 1;
        ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return peer;
    }
};

/// A port on 127.0.0.1 that nothing listens on (it was free a moment ago).
inline int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    auto a = LoopbackAddress();
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const int port = PortOf(fd);
    ::close(fd);
    return port;
}

/// Whether something accepts connections on this port of 127.0.0.1.
inline bool Listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    auto a = LoopbackAddress(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

}  // namespace vantor::test
