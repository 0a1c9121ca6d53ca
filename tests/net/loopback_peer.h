#pragma once
// A game server stand-in for the connection tests: plain blocking sockets on 127.0.0.1 with an ephemeral port,
// every wait bounded by a deadline.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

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
    explicit LoopbackPeer(int backlog = 8) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, backlog) != 0)
            throw std::runtime_error("loopback peer: cannot listen");
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackPeer() {
        CloseClient();
        if (listener_ >= 0) ::close(listener_);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return port_; }

    /// Accepts the next connection (closing the previous one).
    bool Accept() {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kDeadline).count())) != 1) return false;
        CloseClient();
        client_ = ::accept(listener_, nullptr, nullptr);
        if (client_ < 0) return false;
        int one = 1;
        ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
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

    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

/// A port on 127.0.0.1 that nothing listens on.
inline int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

}  // namespace nettest
