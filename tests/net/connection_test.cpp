// The game connection against a real peer on the loopback interface: the connector, the session, the client
// session and the hand-off queues together, driven the way the network manager's frame step drives them.
#include <atomic>
#include <memory>

#include <thread>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "loopback_peer.h"
#include "net/client_session.h"
#include "net/tcp_connector.h"
#include "support/game_session.h"

namespace {

using namespace nettest;
using Zub::NETWORK_STATE;
using Zub::TCPCommon;

class Connection : public ::testing::Test {
  public:
    void SetUp() override {
        TCPCommon::RestoreDefaults();
        auto& log = engine::GetLogger();
        log.SetCapture(true);
        log.SetEcho(false);
        log.ClearCaptured();
    }
    void TearDown() override {
        if (client) client->Disconnect();
        auto& log = engine::GetLogger();
        log.SetCapture(false);
        log.SetEcho(true);
        TCPCommon::RestoreDefaults();
    }

    /// A connector wired as the manager wires a first connect: new queues and client session on success.
    std::unique_ptr<Zub::TCPConnector> FirstConnector() {
        auto made = std::make_unique<Zub::TCPConnector>();
        vantor::test::MakeSessionOnConnect(*made, queues, client);
        made->failHandler([this] { fails.fetch_add(1); });
        return made;
    }

    bool ConnectTo(LoopbackPeer& peer) {
        connector = FirstConnector();
        return connector->Connect("127.0.0.1", peer.port(), std::make_shared<Zub::BytesProtocolResolver>()) &&
               peer.Accept();
    }

    /// The next state change, as the frame step takes it.
    std::optional<NETWORK_STATE> NextState() {
        std::optional<NETWORK_STATE> state;
        WaitUntil([&] { return queues->HasNetworkStateEvent() && (state = queues->PopNetworkStateEvent()); });
        return state;
    }

    /// The next received body, as the frame step copies it out.
    std::optional<Bytes> NextPacket() {
        if (!WaitUntil([&] { return queues->PopReceivePacket(stream); })) return std::nullopt;
        auto c = stream.Content();
        return Bytes(c.begin(), c.end());
    }

    void Send(const Bytes& frame) {
        Zub::PacketStream packet(static_cast<std::int32_t>(frame.size()));
        packet.WriteBuffer(frame);
        client->Send(packet);
    }

    bool Logged(engine::LogType type, std::string_view start) {
        for (auto& [t, text] : engine::GetLogger().Captured())
            if (t == type && text.starts_with(start)) return true;
        return false;
    }

    std::unique_ptr<Zub::TCPConnector> connector;
    std::shared_ptr<Zub::NetworkSyncQueue> queues;
    std::shared_ptr<Zub::ClientSession> client;
    std::atomic<int> fails{0};
    Zub::PacketStream stream{10240};
};

TEST_F(Connection, CarriesFramesBothWays) {
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    ASSERT_TRUE(queues);  // the connect handler ran before Connect returned
    EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);

    // Out: sent exactly as built, length field included; several packets of one frame leave in order.
    const Bytes a = Frame({1, 2, 3}), b = Frame(Body(1000, 5)), c = Frame({});
    Send(a);
    Send(b);
    Send(c);
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    EXPECT_EQ(peer.Read(all.size()), all);

    // In: several frames in one write, then a frame of the largest body split at every possible place.
    Bytes burst;
    for (int i = 0; i < 40; ++i) {
        auto f = Frame(Body(static_cast<std::size_t>(i * 3), static_cast<std::uint8_t>(i)));
        burst.insert(burst.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(peer.Send(burst));
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(NextPacket(), Body(static_cast<std::size_t>(i * 3), static_cast<std::uint8_t>(i))) << i;

    const Bytes big = Frame(Body(0x7FFF, 9));
    ASSERT_TRUE(peer.Send(std::span(big).first(1)));
    ASSERT_TRUE(peer.Send(std::span(big).subspan(1, 1)));
    ASSERT_TRUE(peer.Send(std::span(big).subspan(2, 1000)));
    ASSERT_TRUE(peer.Send(std::span(big).subspan(1002)));
    EXPECT_EQ(NextPacket(), Body(0x7FFF, 9));
    EXPECT_EQ(stream.Buffer().size(), 0x7FFFu);  // the scripts' stream holds exactly the body

    ASSERT_TRUE(peer.Send(Frame({})));
    EXPECT_EQ(NextPacket(), Bytes{});

    // More than one send buffer's worth queued at once leaves in several sends, unchanged.
    Bytes many;
    for (int i = 0; i < 7; ++i) {
        const Bytes f = Frame(Body(0x7FFF, static_cast<std::uint8_t>(i)));
        Send(f);
        many.insert(many.end(), f.begin(), f.end());
    }
    EXPECT_EQ(peer.Read(many.size()), many);
    EXPECT_FALSE(queues->HasNetworkStateEvent());
}

TEST_F(Connection, AByteAtATimeArrivesWhole) {
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
    const Bytes frames = [] {
        Bytes f = Frame(Body(300, 1)), g = Frame({7});
        f.insert(f.end(), g.begin(), g.end());
        return f;
    }();
    for (auto byte : frames) ASSERT_TRUE(peer.Send(std::span(&byte, 1)));
    EXPECT_EQ(NextPacket(), Body(300, 1));
    EXPECT_EQ(NextPacket(), Bytes{7});
}

TEST_F(Connection, NoByteIsLostWhateverTheReceiveSizes) {
    struct Case {
        const char* what;
        TCPCommon::Constant constant;
        std::int32_t value;
    };
    const Case cases[] = {
        {"a receive buffer smaller than a frame", TCPCommon::Constant::RECV_BUFFER_SIZE, 7},
        {"receives larger than the ring", TCPCommon::Constant::RECV_BUFFERQUEUE_POWER, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCPCommon::RestoreDefaults();
        TCPCommon::Set(c.constant, c.value);
        LoopbackPeer peer;
        ASSERT_TRUE(ConnectTo(peer));
        EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
        Bytes frames;
        for (int i = 0; i < 8; ++i) {
            const Bytes f = Frame(Body(0x7FFF, static_cast<std::uint8_t>(i)));
            frames.insert(frames.end(), f.begin(), f.end());
        }
        const Bytes small = Frame({1, 2});
        frames.insert(frames.end(), small.begin(), small.end());
        ASSERT_TRUE(peer.Send(frames));
        for (int i = 0; i < 8; ++i) ASSERT_EQ(NextPacket(), Body(0x7FFF, static_cast<std::uint8_t>(i)));
        EXPECT_EQ(NextPacket(), (Bytes{1, 2}));
        client->Disconnect();
        EXPECT_EQ(NextState(), NETWORK_STATE::DISCONNECT);
    }
}

TEST_F(Connection, NewRingSizesKeepTheBytesThatWait) {
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
    const Bytes frame = Frame(Body(500, 2));
    ASSERT_TRUE(peer.Send(std::span(frame).first(100)));
    // The first part is on its way or already in the ring; either way it must survive the new rings.
    Send(Frame({9}));
    ASSERT_EQ(peer.Read(3), Frame({9}));
    TCPCommon::Set(TCPCommon::Constant::RECV_BUFFERQUEUE_POWER, 16);
    TCPCommon::Set(TCPCommon::Constant::SEND_BUFFERQUEUE_POWER, 16);
    client->ResetBufferSize();
    // The receive in flight was started for the old ring; what it brings may exceed the new ring's room.
    Bytes rest(frame.begin() + 100, frame.end());
    for (int i = 0; i < 4; ++i) {
        const Bytes f = Frame(Body(0x7FFF, static_cast<std::uint8_t>(i)));
        rest.insert(rest.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(peer.Send(rest));
    EXPECT_EQ(NextPacket(), Body(500, 2));
    for (int i = 0; i < 4; ++i) ASSERT_EQ(NextPacket(), Body(0x7FFF, static_cast<std::uint8_t>(i)));
    Send(Frame({8}));
    EXPECT_EQ(peer.Read(3), Frame({8}));
}

TEST_F(Connection, ShuttingThePoolDownClosesOpenConnectionsQuickly) {
    LoopbackPeer peer;
    auto pool = std::make_shared<Zub::IoPool>(2);
    auto own = std::make_unique<Zub::TCPConnector>(pool);
    vantor::test::MakeSessionOnConnect(*own, queues, client);
    ASSERT_TRUE(own->Connect("127.0.0.1", peer.port(), std::make_shared<Zub::BytesProtocolResolver>()));
    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
    const auto start = Clock::now();
    own.reset();
    pool.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(NextState(), NETWORK_STATE::DISCONNECT);
    EXPECT_TRUE(peer.SeesClose());
    client.reset();  // its session outlives the threads harmlessly
}

TEST_F(Connection, LossIsReportedOnceWhoeverEndsIt) {
    struct Case {
        const char* what;
        void (*end)(Connection&, LoopbackPeer&);
    };
    const Case cases[] = {
        {"the peer closes", [](Connection&, LoopbackPeer& p) { p.CloseClient(); }},
        {"Disconnect", [](Connection& c, LoopbackPeer&) { c.client->Disconnect(); }},
        {"a length of 0x8000",
         [](Connection&, LoopbackPeer& p) {
             p.Send(Bytes{0x80, 0x00, 1, 2, 3});
         }},
        {"a length of 0xFFFF",
         [](Connection&, LoopbackPeer& p) {
             p.Send(Bytes{0xFF, 0xFF});
         }},
        {"the peer closes while we send",  // and no SIGPIPE ends the process
         [](Connection& c, LoopbackPeer& p) {
             p.CloseClient();
             for (int i = 0; i < 64; ++i) c.Send(Frame(Body(0x7FFF, 1)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackPeer peer;
        ASSERT_TRUE(ConnectTo(peer));
        EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
        c.end(*this, peer);
        EXPECT_EQ(NextState(), NETWORK_STATE::DISCONNECT);
        EXPECT_EQ(client->protocolSession()->sessionState(), Zub::TCPSession::SESSION_STATE::DISCONNECTED);
        // A later Disconnect adds nothing; the next event after a reconnect is its CONNECT.
        client->Disconnect();
        Zub::TCPConnector again;
        ASSERT_TRUE(again.Connect("127.0.0.1", peer.port(), std::make_shared<Zub::BytesProtocolResolver>(),
                                  client->protocolSession()));
        ASSERT_TRUE(peer.Accept());
        EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
        client->Disconnect();
        EXPECT_EQ(NextState(), NETWORK_STATE::DISCONNECT);
        EXPECT_TRUE(peer.SeesClose());
    }
}

TEST_F(Connection, AReconnectReusesTheSessionAndCarriesFramesAgain) {
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
    auto session = client->protocolSession();
    peer.CloseClient();
    EXPECT_EQ(NextState(), NETWORK_STATE::DISCONNECT);

    // While disconnected, sends are ignored.
    Send(Frame({1}));

    std::shared_ptr<Zub::TCPSession> reconnected;
    Zub::TCPConnector reconnector;
    reconnector.connectHandler([&](const std::shared_ptr<Zub::TCPSession>& s) { reconnected = s; });
    ASSERT_TRUE(reconnector.Connect("localhost", peer.port(), std::make_shared<Zub::BytesProtocolResolver>(), session));
    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(reconnected, session);
    EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
    Send(Frame({4, 5}));
    EXPECT_EQ(peer.Read(4), Frame({4, 5}));
    ASSERT_TRUE(peer.Send(Frame({6})));
    EXPECT_EQ(NextPacket(), Bytes{6});
}

TEST_F(Connection, DroppingTheClientSessionClosesItsConnection) {
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
    client.reset();  // a new first connect replaces it
    EXPECT_TRUE(peer.SeesClose());
}

TEST_F(Connection, AClosedPortFailsWithinTheWait) {
    connector = FirstConnector();
    const auto start = Clock::now();
    EXPECT_FALSE(connector->Connect("127.0.0.1", ClosedPort(), std::make_shared<Zub::BytesProtocolResolver>()));
    EXPECT_LT(Clock::now() - start, Zub::TCPConnector::kConnectWait + std::chrono::milliseconds(100));
    EXPECT_TRUE(WaitUntil([&] { return fails.load() == 1; }));
    EXPECT_FALSE(queues);
    EXPECT_TRUE(Logged(engine::LogType::Log, "connect 异常 "));
    EXPECT_FALSE(connector->IsConnecting());
}

TEST_F(Connection, AHostWithNoNameFailsAtOnceOnTheCallingThread) {
    // No lookup is made for an empty name, so this stays off the network.
    connector = FirstConnector();
    EXPECT_FALSE(connector->Connect("http://:8000/x", 8000, std::make_shared<Zub::BytesProtocolResolver>()));
    EXPECT_EQ(fails.load(), 1);  // before Connect returned
    EXPECT_TRUE(Logged(engine::LogType::Warning, "dns.GetHostEntry is error : host = http://:8000/x"));
    EXPECT_FALSE(connector->IsConnecting());
}

TEST_F(Connection, APeerThatDoesNotAnswerTimesOutAndThenReportsAFailure) {
    // A listener whose accept queue is full drops further handshakes, so the connect never completes by itself.
    LoopbackPeer peer(0);
    std::vector<std::unique_ptr<Zub::TCPConnector>> fillers;
    bool blocked = false;
    for (int i = 0; i < 8 && !blocked; ++i) {
        fillers.push_back(std::make_unique<Zub::TCPConnector>());
        fillers.back()->failHandler([this] { fails.fetch_add(1); });
        const auto start = Clock::now();
        const bool connected =
            fillers.back()->Connect("127.0.0.1", peer.port(), std::make_shared<Zub::BytesProtocolResolver>());
        blocked = !connected;
        if (blocked) {
            EXPECT_GE(Clock::now() - start, Zub::TCPConnector::kConnectWait);
        }
    }
    ASSERT_TRUE(blocked) << "the loopback listener never stopped answering";
    EXPECT_TRUE(Logged(engine::LogType::Error, "连接超时"));
    EXPECT_FALSE(fillers.back()->IsConnecting());
    // The given-up attempt still reports its failure, once, from its completion.
    EXPECT_TRUE(WaitUntil([&] { return fails.load() == 1; }));
    EXPECT_TRUE(Logged(engine::LogType::Log, "connect 异常 "));
    for (auto& f : fillers) {
        if (f->session()) f->session()->Disconnect();
    }
}

TEST_F(Connection, AFullReceiveQueuePausesReceivingAndLosesNothing) {
    TCPCommon::Set(TCPCommon::Constant::PACKET_QUEUE_SIZE, 2);  // four batches
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
    // Far more than four full batches: the connection has to stop reading and go on again many times. The peer
    // writes on a thread of its own, since the paused connection leaves its bytes in the socket.
    constexpr int kFrames = 3000;
    Bytes burst;
    for (int i = 0; i < kFrames; ++i) {
        auto f = Frame(Body(100, static_cast<std::uint8_t>(i)));
        burst.insert(burst.end(), f.begin(), f.end());
    }
    std::thread writer([&] { peer.Send(burst); });
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(NextPacket(), Body(100, static_cast<std::uint8_t>(i))) << i;
    writer.join();
    EXPECT_FALSE(queues->HasNetworkStateEvent());

    // Paused again, with no receive in flight: a Disconnect must still report the loss.
    std::thread again([&] { peer.Send(burst); });
    ASSERT_TRUE(WaitUntil([&] { return queues->HasReceivePacket(); }));
    client->Disconnect();
    EXPECT_EQ(NextState(), NETWORK_STATE::DISCONNECT);
    again.join();  // the closed connection resets the peer's send
}

TEST_F(Connection, ASendThatTheRingRefusesIsLoggedAndLargeSendsArriveWhole) {
    TCPCommon::Set(TCPCommon::Constant::SEND_BUFFERQUEUE_POWER, 16);
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    EXPECT_EQ(NextState(), NETWORK_STATE::CONNECT);
    Zub::PacketStream tooBig(70000);
    tooBig.WriteBuffer(Body(70000, 1));
    client->Send(tooBig);
    EXPECT_TRUE(Logged(engine::LogType::Error, "game connection: the send ring cannot take 70000 bytes"));

    Zub::PacketStream lying(Bytes{0, 1, 9}, 10);  // a Size past its array
    client->Send(lying);
    EXPECT_TRUE(Logged(engine::LogType::Error, "game connection: a packet's Size 10 passes"));

    // More than one send buffer's worth, in frames that fill the ring in turn.
    Bytes expected;
    for (int i = 0; i < 12; ++i) {
        const Bytes f = Frame(Body(0x7FFF, static_cast<std::uint8_t>(i)));
        ASSERT_TRUE(WaitUntil([&] {
            Zub::PacketStream p(static_cast<std::int32_t>(f.size()));
            p.WriteBuffer(f);
            engine::GetLogger().ClearCaptured();
            client->Send(p);
            return !Logged(engine::LogType::Error, "game connection: the send ring");
        }));
        expected.insert(expected.end(), f.begin(), f.end());
    }
    EXPECT_EQ(peer.Read(expected.size()), expected);
}

}  // namespace
