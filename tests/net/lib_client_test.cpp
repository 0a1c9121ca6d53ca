// LibClient runs the manager's own state machine: events are raised on the reporting thread, and each received
// packet is handed over itself.
#include <atomic>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "loopback_peer.h"
#include "net/io_pool.h"
#include "net/lib_client.h"
#include "net/remote_log.h"

namespace {

using namespace nettest;
using Zub::LibClient;
using Zub::NETWORK_STATE;

TEST(LibClient, ConnectsReceivesAndLosesWithTheSharedMachine) {
    engine::Engine running;
    auto& log = engine::GetLogger();
    log.SetEcho(false);
    auto& lib = LibClient::getInstance();
    EXPECT_EQ(lib.tcpState(), NETWORK_STATE::NONE);
    // Atomic because the handlers below may run on a different thread from the one polling these
    // counters.
    std::atomic<int> connected{0}, lost{0};
    std::vector<std::shared_ptr<Zub::PacketStream>> got;
    lib.mConnectCompleteEvent.Add([&] { ++connected; });
    lib.mDisconnectedCompleteEvent.Add([&] { ++lost; });
    lib.mReceiveEventCallback = [&](std::shared_ptr<Zub::PacketStream> p) { got.push_back(std::move(p)); };

    LoopbackPeer peer;
    lib.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    // Each poll runs Update before it tests the counter, so the client keeps being stepped while
    // the test waits.
    ASSERT_TRUE(WaitUntil([&] {
        lib.Update();
        return connected.load() == 1;
    }));
    EXPECT_EQ(lib.tcpState(), NETWORK_STATE::CONNECT);
    EXPECT_EQ(lib.mIp(), "127.0.0.1");

    ASSERT_TRUE(peer.Send(Frame({1, 2, 3})));
    ASSERT_TRUE(WaitUntil([&] {
        lib.Update();
        return !got.empty();
    }));
    // The wire carried 00 03 01 02 03. The packet's size leaves out the two length bytes, so index
    // 2 is the last body byte.
    EXPECT_EQ(got[0]->Size(), 3);
    EXPECT_EQ(got[0]->Content()[2], 3);

    peer.CloseClient();
    ASSERT_TRUE(WaitUntil([&] {
        lib.Update();
        return lost.load() == 1;
    }));
    EXPECT_EQ(lib.tcpState(), NETWORK_STATE::DISCONNECT);
    // The handlers capture this test's locals by reference, and those locals are destroyed before
    // the engine declared above them. They are removed before Reset so that nothing raised from
    // here on can reach them.
    lib.mConnectCompleteEvent.Clear();
    lib.mDisconnectedCompleteEvent.Clear();
    lib.mReceiveEventCallback = nullptr;
    lib.Reset();
    Zub::IoPool::ShutdownShared();
    log.SetEcho(true);
}

// The instances belong to the running engine: a new engine starts from fresh ones, and the old ones go with it.
TEST(EngineInstances, EachEngineHasItsOwnLibClientAndRemoteLog) {
    // Held outside the block so that the first engine's object outlives its engine. Its address
    // then cannot be reused, which keeps the final inequality check meaningful.
    std::shared_ptr<vantor::RemoteLog> first;
    {
        engine::Engine running;
        auto& lib = LibClient::getInstance();
        // The address and the handler are marks left on the first instance; finding neither under
        // the second engine shows that no state was carried over.
        lib.mIp() = "10.0.0.1";
        lib.mConnectFailEvent.Add([] {});
        first = vantor::RemoteLog::Instance();
        EXPECT_EQ(vantor::RemoteLog::Instance(), first);
    }
    engine::Engine running;
    auto& lib = LibClient::getInstance();
    EXPECT_EQ(lib.mIp(), "");
    EXPECT_TRUE(lib.mConnectFailEvent.Empty());
    EXPECT_EQ(lib.tcpState(), NETWORK_STATE::NONE);
    EXPECT_NE(vantor::RemoteLog::Instance(), first);
}

}  // namespace
