#pragma once
// A game server stand-in for the connection tests: plain blocking sockets on 127.0.0.1 with an ephemeral port,
// every wait bounded by a deadline.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "support/loopback_socket.h"

namespace nettest {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{5};

/// Waits for `done` to hold, checking every millisecond, until the deadline; returns whether it held.
template <class F>
bool WaitUntil(F&& done, std::chrono::milliseconds within = kDeadline) {
    const auto end = Clock::now() + within;
    while (!done()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// A frame: the 16-bit big-endian length, then the body.
inline Bytes Frame(const Bytes& body) {
    Bytes f{static_cast<std::uint8_t>(body.size() >> 8), static_cast<std::uint8_t>(body.size())};
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

inline Bytes Body(std::size_t n, std::uint8_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
}

class LoopbackPeer {
  public:
    explicit LoopbackPeer(int backlog = 8) : listener_(backlog) {}
    ~LoopbackPeer() { CloseClient(); }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return listener_.port; }

    /// Accepts the next connection (closing the previous one).
    bool Accept() {
        const int next = listener_.Accept(kDeadline);
        if (next < 0) return false;
        CloseClient();
        client_ = next;
        return true;
    }

    bool Send(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const auto n = ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        }
        return true;
    }

    /// Exactly `n` bytes, or none when the connection ends or the deadline passes first.
    std::optional<Bytes> Read(std::size_t n) {
        Bytes out(n);
        std::size_t got = 0;
        const auto end = Clock::now() + kDeadline;
        while (got < n) {
            if (!Readable(end)) return std::nullopt;
            const auto r = ::recv(client_, out.data() + got, n - got, 0);
            if (r <= 0) return std::nullopt;
            got += static_cast<std::size_t>(r);
        }
        return out;
    }

    /// Whether the client closed its side (a read sees the end) before the deadline.
    bool SeesClose() {
        const auto end = Clock::now() + kDeadline;
        std::uint8_t scratch[4096];
        for (;;) {
            if (!Readable(end)) return false;
            const auto r = ::recv(client_, scratch, sizeof scratch, 0);
            if (r <= 0) return true;
        }
    }

    void CloseClient() {
        if (client_ >= 0) ::close(client_);
        client_ = -1;
    }

  private:
    bool Readable(Clock::time_point end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{client_, POLLIN, 0};
        return ::poll(&p, 1, static_cast<int>(left)) == 1;
    }

    vantor::test::LoopbackListener listener_;
    int client_ = -1;
};

using vantor::test::ClosedPort;

}  // namespace nettest
