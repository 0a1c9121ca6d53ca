// The network manager driven from Lua against a loopback game server: connect, frames both ways, one packet and
// one state change a frame, the loss, refused calls, and reconnects.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "lua_world.h"
#include "net/network_manager.h"

namespace {

using namespace nettest;
using Zub::NETWORK_STATE;

class Manager : public LuaWorld {
  public:
    vantor::NetworkManager* net = nullptr;
    LoopbackPeer peer;

    void SetUp() override {
        LuaWorld::SetUp();
        net = host->AddComponent<vantor::NetworkManager>();
        AddLoom();
        Global("net", net);
        Run(R"(
            seen = {}
            got = {}
            local function on(name) return function() seen[#seen + 1] = name end end
            net.mConnectCompleteEvent:Add(on('connected'))
            net.mConnectFailEvent:Add(on('connectFail'))
            net.mDisconnectedCompleteEvent:Add(on('disconnected'))
            net.mReconnectCompleteEvent:Add(on('reconnected'))
            net.mReconnectFailEvent:Add(on('reconnectFail'))
            net.mReceiveEventCallback = function(s)
                got[#got + 1] = s.Size .. ':' .. (s.Size > 0 and s:ReadBuffer() or '') .. ':' .. s.Position
            end
            function seenText() return table.concat(seen, ',') end
        )");
        Step();  // the start step: NONE
    }
    void TearDown() override {
        net->Reset();
        LuaWorld::TearDown();
    }
    bool Seen(const std::string& list) {
        return FramesUntil([&] { return Eval("seenText()") == list; });
    }
    void Connect() { Connect(peer); }
    void Connect(LoopbackPeer& to) {
        Run("seen = {}; net:Connect('127.0.0.1', " + std::to_string(to.port()) + ")");
        ASSERT_TRUE(to.Accept());
        ASSERT_TRUE(Seen("connected")) << Eval("seenText()");
        ASSERT_EQ(net->tcpState(), NETWORK_STATE::CONNECT);
    }
};

TEST_F(Manager, ConnectsAndCarriesFramesBothWays) {
    EXPECT_EQ(net->tcpState(), NETWORK_STATE::NONE);
    Connect();
    EXPECT_EQ(Eval("net.mIp .. ':' .. net.mPort"), "127.0.0.1:" + std::to_string(peer.port()));

    // A ByteBuffer sends exactly what was written to it; a PacketStream its first Size bytes.
    Run("local b = ByteBuffer(); b:WriteShort(0x0300); b:WriteByte(97); b:WriteByte(98); b:WriteByte(99); net:Send(b)");
    EXPECT_EQ(peer.Read(5), (Bytes{0, 3, 'a', 'b', 'c'}));
    Run("local p = Zub.PacketStream(64); p:WriteInt16(1); p:WriteUInt16(0x7A7A); net:Send(p)");
    EXPECT_EQ(peer.Read(4), (Bytes{0, 1, 'z', 'z'}));

    // A burst of frames reaches the scripts one a frame, in order; an empty body arrives with Size 0.
    Bytes burst;
    for (const char* body : {"one", "", "three"}) {
        auto f = Frame(Bytes(body, body + std::strlen(body)));
        burst.insert(burst.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(peer.Send(burst));
    ASSERT_TRUE(FramesUntil([&] { return Eval("#got") == "1"; }));
    for (int n = 2; n <= 3; ++n) {
        Step();
        EXPECT_EQ(Eval("#got"), std::to_string(n));
    }
    EXPECT_EQ(Eval("table.concat(got, '|')"), "3:one:0|0::0|5:three:0");
}

TEST_F(Manager, FortyFramesInOneBurstTakeFortyFrames) {
    Connect();
    Bytes burst;
    for (int i = 0; i < 40; ++i) {
        auto f = Frame(Bytes{static_cast<std::uint8_t>('A' + i % 26)});
        burst.insert(burst.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(peer.Send(burst));
    ASSERT_TRUE(FramesUntil([&] { return Eval("#got") == "1"; }));
    int frames = 1;
    while (Eval("#got") != "40" && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(Eval("got[27]"), "1:A:0");
}

TEST_F(Manager, TheLossIsAnEventThenReconnectCarriesOn) {
    Connect();
    peer.CloseClient();
    ASSERT_TRUE(Seen("connected,disconnected"));
    EXPECT_EQ(net->tcpState(), NETWORK_STATE::DISCONNECT);
    const int d = IndexOf("--------- current is disconnect  state ---- Disconnect");
    const int e = IndexOf("--------- current is disconnect  state ---- Enter");
    EXPECT_GE(d, 0);
    EXPECT_GT(e, d);

    // While disconnected: a connect is refused; a send is refused and tells the scripts again.
    Run("net:Connect('127.0.0.1', 1)");
    EXPECT_EQ(Count("--------- current is disconnect  state ---- Connect"), 1);
    Run("net:Send(ByteBuffer())");
    EXPECT_EQ(Count("--------- current is disconnect  state ---- Send"), 1);
    ASSERT_TRUE(Seen("connected,disconnected,disconnected"));

    // The reconnect uses the same host and port, raises both events, and frames flow again both ways. The
    // manager steps before the main-thread queue, so a reconnect handler already sends.
    Run(R"(net.mReconnectCompleteEvent:Add(function()
               local b = ByteBuffer(); b:WriteShort(0x0100); b:WriteByte(33); net:Send(b)
           end)
           seen = {}; net:Reconnect())");
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(Seen("reconnected,connected"));
    EXPECT_EQ(net->tcpState(), NETWORK_STATE::CONNECT);
    EXPECT_EQ(peer.Read(3), (Bytes{0, 1, '!'}));
    ASSERT_TRUE(peer.Send(Frame(Bytes{'o', 'k'})));
    ASSERT_TRUE(FramesUntil([&] { return Eval("got[1]") == "2:ok:0"; }));
}

TEST_F(Manager, AFailedConnectIsAnEventAndMayBeRetried) {
    Run("net:Connect('127.0.0.1', " + std::to_string(ClosedPort()) + ")");
    ASSERT_TRUE(Seen("connectFail"));
    EXPECT_EQ(net->tcpState(), NETWORK_STATE::NONE);
    Run("net:Connect('no-such-host.invalid', 80)");
    ASSERT_TRUE(Seen("connectFail,connectFail"));
    Connect();
}

TEST_F(Manager, ReconnectWhileOneIsOpenIsRefusedAndAFailedOneMayBeRetried) {
    auto gone = std::make_unique<LoopbackPeer>();
    Connect(*gone);
    gone.reset();  // nothing listens on its port any more
    ASSERT_TRUE(Seen("connected,disconnected"));
    Run("seen = {}; net:Reconnect(); net:Reconnect()");
    EXPECT_EQ(Count("--------- current is disconnect  state    now is in reconnect"), 1);
    ASSERT_TRUE(Seen("reconnectFail"));
    Run("net:Send(ByteBuffer())");
    EXPECT_EQ(Count("--------- current is disconnect  state ---- Send  InReconnect"), 1);
    Run("net:Reconnect()");
    EXPECT_EQ(Count("--------- current is disconnect  state    now is in reconnect"), 1);
    ASSERT_TRUE(Seen("reconnectFail,reconnectFail"));
}

TEST_F(Manager, ResetWhileConnectedEndsInDisconnect) {
    Connect();
    Run("net:Reset()");
    EXPECT_EQ(net->tcpState(), NETWORK_STATE::NONE);
    EXPECT_TRUE(peer.SeesClose());
    ASSERT_TRUE(Seen("connected,disconnected"));
    EXPECT_EQ(net->tcpState(), NETWORK_STATE::DISCONNECT);
    Run("net:Connect('127.0.0.1', 1)");
    EXPECT_EQ(Count("--------- current is disconnect  state ---- Connect"), 1);
}

TEST_F(Manager, ASecondConnectClosesTheConnectionItReplaces) {
    Run("net:Connect('127.0.0.1', " + std::to_string(peer.port()) + ")");
    ASSERT_TRUE(peer.Accept());
    LoopbackPeer second;
    // Still NONE: the CONNECT event waits for the next frame step.
    Run("net:Connect('127.0.0.1', " + std::to_string(second.port()) + ")");
    ASSERT_TRUE(second.Accept());
    EXPECT_TRUE(peer.SeesClose());
    ASSERT_TRUE(Seen("connected"));
    Run("local b = ByteBuffer(); b:WriteShort(0x0100); b:WriteByte(50); net:Send(b)");
    EXPECT_EQ(second.Read(3), (Bytes{0, 1, '2'}));
}

TEST_F(Manager, MisplacedCallsLogTheirLines) {
    Run("net:Reconnect()");
    EXPECT_EQ(Count("--------- current is none  state ---- reconnect"), 1);
    ASSERT_TRUE(Seen("disconnected"));
    Connect();
    Run("net:Connect('127.0.0.1', 1); net:Reconnect()");
    EXPECT_EQ(Count("--------- current is connected  state ---- Connect"), 1);
    EXPECT_EQ(Count("--------- current is connected  state ---- reconnect"), 1);
}

TEST_F(Manager, ScriptsReachTheConnectHandlers) {
    // A script has no connection to hand over: the first-connect handler refuses, and the reconnect handler raises
    // its event as the connector's call would.
    Run("ok, err = pcall(function() net:OnConnnectComplete(nil) end)");
    EXPECT_EQ(Eval("ok"), "false");
    EXPECT_NE(Eval("err").find("no connection to take"), std::string::npos) << Eval("err");
    Run("net:OnReconnectComplete(nil)");
    EXPECT_TRUE(Seen("reconnected"));
    EXPECT_EQ(Eval("Zub.TCPSession ~= nil and not pcall(Zub.TCPSession)"), "true");
}

TEST_F(Manager, OnInitAndUnloadCallTheNetworkModule) {
    Run("Network = { Start = function() started = true end, Unload = function() unloaded = true end,"
        " Echo = function(a, b) return a .. b end }");
    net->OnInit();
    net->Unload();
    EXPECT_EQ(Eval("started and unloaded"), "true");
    EXPECT_EQ(Eval("net:CallMethod('Echo', 'a', 'b')[1]"), "ab");
}

// Large bodies, so that each one fills a queue entry of its own: the queue's capacity is then the frames it takes
// before the connection stops reading.
class ResetQueues : public Manager {
  public:
    static constexpr std::size_t kLarge = 20000;
    std::thread writer;

    void SetUp() override {
        Manager::SetUp();
        // Each packet as its size and the seed of its body (its first byte).
        Run("net.mReceiveEventCallback = function(s) got[#got + 1] = s.Size .. '/' .. s:ReadBuffer():byte(1) end");
    }
    void TearDown() override {
        if (writer.joinable()) writer.join();
        Manager::TearDown();
    }
    const Zub::NetworkSyncQueue& Queues() { return *net->client().queues(); }
    /// Sends large frames with the seeds [from, to) on a thread of its own: a paused connection leaves its bytes in
    /// the socket.
    void SendLarge(int from, int to) {
        writer = std::thread([this, from, to] {
            for (int i = from; i < to; ++i) peer.Send(Frame(Body(kLarge, static_cast<std::uint8_t>(i))));
        });
    }
    /// Waits until the receive queue holds `n` and stays so: the connection has paused.
    bool PausesAt(std::int64_t n) {
        if (!WaitUntil([&] { return Queues().QueuedBatches() >= n; })) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Queues().QueuedBatches() == n;
    }
    static std::string Got(int seed) { return std::to_string(kLarge) + "/" + std::to_string(seed); }
};

TEST_F(ResetQueues, ResetAllTakesTheCurrentSizeAndFramesGoOnArriving) {
    Connect();
    const auto* first = &Queues();
    EXPECT_EQ(first->ReceiveCapacity(), 512);
    Run("Zub.TCPCommon.PACKET_QUEUE_SIZE = 2; net:ResetAll()");
    EXPECT_NE(&Queues(), first);
    EXPECT_EQ(Queues().ReceiveCapacity(), 4);

    // The new queues take four frames and pause the connection; every frame then arrives, in order.
    SendLarge(0, 10);
    ASSERT_TRUE(PausesAt(4)) << Queues().QueuedBatches();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(FramesUntil([&] { return Eval("#got") == std::to_string(i + 1); })) << i;
        EXPECT_EQ(Eval("got[#got]"), Got(i));
    }
    EXPECT_EQ(net->tcpState(), NETWORK_STATE::CONNECT);
    Run("local b = ByteBuffer(); b:WriteShort(0x0100); b:WriteByte(7); net:Send(b)");
    EXPECT_EQ(peer.Read(3), (Bytes{0, 1, 7}));
}

TEST_F(ResetQueues, ResetAllResumesAConnectionThatTheOldQueuesPaused) {
    Run("Zub.TCPCommon.PACKET_QUEUE_SIZE = 1");
    Connect();
    SendLarge(0, 12);
    ASSERT_TRUE(PausesAt(2));
    // Nobody takes from the old queues any more: only the replacement can wake the connection.
    Run("Zub.TCPCommon.PACKET_QUEUE_SIZE = 3; net:ResetAll()");
    EXPECT_EQ(Queues().ReceiveCapacity(), 8);
    writer.join();
    ASSERT_TRUE(peer.Send(Frame(Bytes{'e', 'n', 'd'})));
    ASSERT_TRUE(FramesUntil([&] { return Eval("got[#got]") == "3/101"; })) << Eval("table.concat(got, ',')");

    // What the old queues held is gone; what the connection had not handed over follows in order.
    const int n = std::stoi(Eval("#got")) - 1;
    ASSERT_GT(n, 0);
    EXPECT_LT(n, 10);
    for (int k = 1; k <= n; ++k) EXPECT_EQ(Eval("got[" + std::to_string(k) + "]"), Got(12 - n + k - 1)) << k;
}

// The replacement while the connection is busy handing frames over: each frame arrives at most once and in order,
// and the connection stays live.
TEST_F(ResetQueues, ResetAllWhileFramesStreamLosesNoOrder) {
    Run("Zub.TCPCommon.PACKET_QUEUE_SIZE = 1; got = {}"
        "; net.mReceiveEventCallback = function(s) local b = s:ReadBuffer(); got[#got + 1] = b:byte(1) * 256 + "
        "b:byte(2) end");
    Connect();
    constexpr int kFrames = 3000;
    writer = std::thread([this] {
        for (int i = 0; i < kFrames; ++i)
            peer.Send(Frame(Bytes{static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)}));
    });
    for (int round = 0; round < 200; ++round) {
        Step();
        Run("net:ResetAll()");
    }
    writer.join();
    ASSERT_TRUE(peer.Send(Frame(Bytes{0x7F, 0x7F})));
    const auto end = Clock::now() + kDeadline;
    while (Eval("got[#got]") != std::to_string(0x7F7F) && Clock::now() < end) Step();
    ASSERT_EQ(Eval("got[#got]"), std::to_string(0x7F7F));
    Run("ordered = true; for k = 2, #got do ordered = ordered and got[k] > got[k - 1] end");
    EXPECT_EQ(Eval("ordered"), "true");
    EXPECT_EQ(net->tcpState(), NETWORK_STATE::CONNECT);
}

TEST(NetworkManagerDescription, Compiles) {
    engine::NullReader r;
    vantor::NetworkManager::Describe(r);
}

}  // namespace
