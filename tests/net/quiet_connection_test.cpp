// What an idle game connection costs: its resident memory, and the allocations of the manager's frame step.
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include <gtest/gtest.h>
#include <unistd.h>

#include "loopback_peer.h"
#include "net/client_session.h"
#include "net/tcp_connector.h"

namespace {
thread_local std::size_t allocations = 0;
}

// Counts this thread's allocations; everything else goes on as usual. (The replacements pair malloc with free,
// which GCC cannot see through.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace nettest;

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

TEST(QuietConnection, HoldsLittleMemoryAndItsFrameStepAllocatesNothing) {
    Zub::TCPCommon::RestoreDefaults();
    LoopbackPeer peer;
    std::shared_ptr<Zub::NetworkSyncQueue> queues;
    std::shared_ptr<Zub::ClientSession> client;
    Zub::TCPConnector connector;
    connector.connectHandler([&](const std::shared_ptr<Zub::TCPSession>& session) {
        queues = std::make_shared<Zub::NetworkSyncQueue>();
        client = Zub::ClientSession::Create(session, queues, std::make_shared<Zub::BytesProtocolResolver>());
    });
    // Start the pool's threads first: their stacks are not the connection's.
    Zub::IoPool::Shared();
    const long before = ResidentBytes();
    ASSERT_TRUE(connector.Connect("127.0.0.1", peer.port(), std::make_shared<Zub::BytesProtocolResolver>()));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(WaitUntil([&] { return queues->HasNetworkStateEvent(); }));
    ASSERT_EQ(queues->PopNetworkStateEvent(), Zub::NETWORK_STATE::CONNECT);
    EXPECT_LT(ResidentBytes() - before, 2L << 20);  // the two 16 MiB rings stay untouched

    Zub::PacketStream stream(10240);
    const auto start = allocations;
    for (int frame = 0; frame < 100; ++frame) {
        client->Update();
        if (queues->HasNetworkStateEvent()) queues->PopNetworkStateEvent();
        if (queues->HasReceivePacket()) queues->PopReceivePacket(stream);
    }
    EXPECT_EQ(allocations - start, 0u);
    client->Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return queues->HasNetworkStateEvent(); }));
}

}  // namespace
