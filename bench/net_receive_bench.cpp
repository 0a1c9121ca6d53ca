// A game connection from socket to receive queue, against a bare blocking recv loop that cuts and copies the same
// frames; and the cost per byte of a frame that arrives one byte at a time, long against short.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "bench.h"
#include "loopback.h"
#include "net/client_session.h"
#include "net/network_sync_queue.h"
#include "net/tcp_common.h"
#include "net/tcp_connector.h"
#include "support/game_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

using bench::Listener;

// One empty look of a waiting thread: the processor rests, and after a run of them the thread gives its turn to
// any other that is ready (on a busy machine, the receiving thread).
void Wait(std::uint32_t misses) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
    if (misses % 64 == 0) std::this_thread::yield();
}

bool SendAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// `count` frames of `body` bytes each, every body's bytes different from its neighbour's.
Bytes Frames(std::size_t body, std::size_t count) {
    Bytes out;
    out.reserve((body + 2) * count);
    for (std::size_t f = 0; f < count; ++f) {
        out.push_back(static_cast<std::uint8_t>(body >> 8));
        out.push_back(static_cast<std::uint8_t>(body));
        for (std::size_t i = 0; i < body; ++i) out.push_back(static_cast<std::uint8_t>(f + i * 7));
    }
    return out;
}

// The game connection under test: a connector, its session and the queues the main thread drains.
struct GameConnection {
    std::shared_ptr<Zub::NetworkSyncQueue> queues;
    std::shared_ptr<Zub::ClientSession> client;
    Zub::TCPConnector connector;
    int peer = -1;

    explicit GameConnection(const Listener& l) {
        vantor::test::MakeSessionOnConnect(connector, queues, client);
        connector.Connect("127.0.0.1", l.port, std::make_shared<Zub::BytesProtocolResolver>());
        peer = l.Accept();
        const auto t0 = Clock::now();
        while (!(queues && queues->HasNetworkStateEvent()) && Since(t0) < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (queues) queues->PopNetworkStateEvent();
    }
    ~GameConnection() {
        if (client) client->Disconnect();
        if (peer >= 0) ::close(peer);
    }
    bool ok() const { return queues && peer >= 0; }

    // Takes `count` packets as fast as they come, checking each one's size; false after a five-second stall.
    // Between empty looks it waits as a waiting thread should, so that its spin neither slows a receiving thread
    // on a sibling hardware thread nor keeps one from running.
    bool Drain(std::size_t count, std::size_t body, Zub::PacketStream& into) {
        auto last = Clock::now();
        std::uint32_t misses = 0;
        for (std::size_t got = 0; got < count;) {
            if (queues->PopReceivePacket(into)) {
                if (static_cast<std::size_t>(into.Size()) != body) return false;
                ++got;
                misses = 0;
                continue;
            }
            Wait(++misses);
            // Looking at the clock only now and then keeps the spin from costing more than the packets.
            if (misses == 4096) {
                last = Clock::now();
            } else if (misses % 4096 == 0 && Since(last) > 5) {
                return false;
            }
        }
        return true;
    }
};

// Seconds for `rounds` sends of `stream` to pass through the game connection into the receive queue.
double ThroughQueue(const Bytes& stream, std::size_t frames, std::size_t body, int rounds) {
    Listener l;
    GameConnection c(l);
    if (!c.ok()) return -1;
    Zub::PacketStream into(0);
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = Clock::now();
        std::thread writer([&] { SendAll(c.peer, stream); });
        const bool ok = c.Drain(frames, body, into);
        const double s = Since(t0);
        writer.join();
        if (!ok) return -1;
        best = std::min(best, s);
    }
    return best;
}

// The floor: a blocking socket read in pieces of the connection's receive size, the frames cut out of what was
// read, each body copied out.
double BareRecv(const Bytes& stream, std::size_t frames, std::size_t body, int rounds) {
    Listener l;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    auto a = vantor::test::LoopbackAddress(l.port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    int peer = l.Accept();
    Bytes buf(static_cast<std::size_t>(Zub::TCPCommon::Get(Zub::TCPCommon::Constant::RECV_BUFFER_SIZE)) + 0x8001);
    Bytes copy;
    double best = 1e300;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r) {
        const auto t0 = Clock::now();
        std::thread writer([&] { SendAll(peer, stream); });
        std::size_t held = 0, got = 0;
        while (got < frames) {
            const auto n = ::recv(fd, buf.data() + held, buf.size() - held, 0);
            if (n <= 0) {
                ok = false;
                break;
            }
            held += static_cast<std::size_t>(n);
            std::size_t at = 0;
            while (held - at >= 2) {
                const std::size_t len = (std::size_t{buf[at]} << 8) | buf[at + 1];
                if (held - at < 2 + len) break;
                copy.assign(buf.begin() + static_cast<std::ptrdiff_t>(at + 2),
                            buf.begin() + static_cast<std::ptrdiff_t>(at + 2 + len));
                if (copy.size() != body) ok = false;
                ++got;
                at += 2 + len;
            }
            std::memmove(buf.data(), buf.data() + at, held - at);
            held -= at;
        }
        const double s = Since(t0);
        writer.join();
        best = std::min(best, s);
    }
    ::close(peer);
    ::close(fd);
    return ok ? best : -1;
}

std::vector<bench::Result> SocketToQueue() {
    Zub::TCPCommon::RestoreDefaults();
    std::vector<bench::Result> out;
    struct Case {
        const char* name;
        std::size_t body;
        std::size_t frames;
    };
    // About 16 MiB of small frames and 64 MiB of large ones.
    for (const Case& k : {Case{"64-byte", 64, 250000}, Case{"32 KiB", 0x7FFF, 2048}}) {
        const Bytes stream = Frames(k.body, k.frames);
        // The best of several rounds on each side: on a shared machine a round is often slowed from outside.
        const double queue = ThroughQueue(stream, k.frames, k.body, 7);
        const double bare = BareRecv(stream, k.frames, k.body, 7);
        const double n = static_cast<double>(k.frames);
        out.push_back({std::string("socket to receive queue, ") + k.name + " frames, per frame (bare recv)",
                       queue * 1e9 / n, bare * 1e9 / n, 2.0, "ns"});
    }
    return out;
}

// The connection's own socket in this process: the one whose local port is the peer's remote port.
int SocketOf(int peer) {
    sockaddr_in want{};
    socklen_t len = sizeof want;
    ::getpeername(peer, reinterpret_cast<sockaddr*>(&want), &len);
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in a{};
        len = sizeof a;
        if (fd == peer || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) continue;
        if (a.sin_family == AF_INET && a.sin_port == want.sin_port) return fd;
    }
    return -1;
}

// Seconds for one frame of `body` bytes sent a byte at a time, each byte sent only once the connection has read
// the one before, until its packet is in the receive queue.
double ByteAtATime(GameConnection& c, int own, std::size_t body) {
    const Bytes frame = Frames(body, 1);
    Zub::PacketStream into(0);
    const auto t0 = Clock::now();
    for (std::uint8_t b : frame) {
        if (::send(c.peer, &b, 1, MSG_NOSIGNAL) != 1) return -1;
        int unread = 1;
        const auto wait = Clock::now();
        while (::ioctl(own, FIONREAD, &unread) == 0 && unread > 0)
            if (Since(wait) > 2) return -1;
    }
    if (!c.Drain(1, body, into)) return -1;
    return Since(t0);
}

std::vector<bench::Result> TrickledFrame() {
    Zub::TCPCommon::RestoreDefaults();
    Listener l;
    GameConnection c(l);
    const int own = c.ok() ? SocketOf(c.peer) : -1;
    if (own < 0) return {{"32 KiB frame a byte at a time: connection not set up", -1, 1, 1.5, "us/B"}};
    auto perByte = [&](std::size_t body, int rounds) {
        double best = 1e300;
        for (int r = 0; r < rounds; ++r) {
            const double s = ByteAtATime(c, own, body);
            if (s < 0) return -1.0;
            best = std::min(best, s);
        }
        return best * 1e6 / static_cast<double>(body + 2);
    };
    const double shortFrame = perByte(4094, 3);
    const double longFrame = perByte(0x7FFF, 2);
    return {{"32 KiB frame a byte at a time, per byte (4 KiB one)", longFrame, shortFrame, 1.5, "us"}};
}

bench::Registrar reg1("net", SocketToQueue);
bench::Registrar reg2("net", TrickledFrame);

}  // namespace
