// What an idle game connection's frame step allocates: nothing. (Its resident memory is a budget of scripts/bench.)
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include <gtest/gtest.h>
#include <unistd.h>

#include "loopback_peer.h"
#include "net/client_session.h"
#include "net/tcp_connector.h"
#include "support/game_session.h"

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

TEST(QuietConnection, ItsFrameStepAllocatesNothing) {
    Zub::TCPCommon::RestoreDefaults();
    LoopbackPeer peer;
    std::shared_ptr<Zub::NetworkSyncQueue> queues;
    std::shared_ptr<Zub::ClientSession> client;
    Zub::TCPConnector connector;
    vantor::test::MakeSessionOnConnect(connector, queues, client);
    ASSERT_TRUE(connector.Connect("127.0.0.1", peer.port(), std::make_shared<Zub::BytesProtocolResolver>()));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(WaitUntil([&] { return queues->HasNetworkStateEvent(); }));
    ASSERT_EQ(queues->PopNetworkStateEvent(), Zub::NETWORK_STATE::CONNECT);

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
