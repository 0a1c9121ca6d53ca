#include "net/network_sync_queue.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using Zub::NETWORK_STATE;
using Zub::NetworkSyncQueue;
using Zub::PacketStream;
using Zub::TCPCommon;
using Bytes = std::vector<std::uint8_t>;

Bytes Content(const PacketStream& s) {
    auto c = s.Content();
    return {c.begin(), c.end()};
}

TEST(NetworkSyncQueue, BodiesGoTogetherAtAFlushAndComeOutOneAtATime) {
    NetworkSyncQueue q;
    PacketStream stream(10240);
    EXPECT_FALSE(q.PopReceivePacket(stream));
    EXPECT_EQ(stream.Size(), 0);

    ASSERT_TRUE(q.OfferReceivePacket(Bytes{1, 2, 3}));
    ASSERT_TRUE(q.OfferReceivePacket(Bytes{5, 6}));
    ASSERT_TRUE(q.OfferReceivePacket(Bytes{}));
    EXPECT_FALSE(q.HasReceivePacket());  // gathered, not yet handed over
    ASSERT_TRUE(q.FlushReceivePackets());
    ASSERT_TRUE(q.HasReceivePacket());

    ASSERT_TRUE(q.PopReceivePacket(stream));
    EXPECT_EQ(Content(stream), (Bytes{1, 2, 3}));
    EXPECT_EQ(stream.Buffer().size(), 3u);  // exactly the body
    EXPECT_EQ(stream.Position(), 0);
    ASSERT_TRUE(q.PopReceivePacket(stream));
    EXPECT_EQ(Content(stream), (Bytes{5, 6}));
    EXPECT_EQ(stream.Buffer().size(), 2u);
    ASSERT_TRUE(q.HasReceivePacket());
    ASSERT_TRUE(q.PopReceivePacket(stream));
    EXPECT_EQ(stream.Size(), 0);  // an empty body keeps the previous array
    EXPECT_EQ(stream.Buffer().size(), 2u);
    EXPECT_FALSE(q.HasReceivePacket());
    EXPECT_FALSE(q.PopReceivePacket(stream));

    // A batch that reaches its bound goes on by itself; the packet form hands each body over in its own packet.
    for (std::size_t i = 0; i <= Zub::PacketBatch::kMaxFrames; ++i)
        ASSERT_TRUE(q.OfferReceivePacket(Bytes{static_cast<std::uint8_t>(i)}));
    ASSERT_TRUE(q.HasReceivePacket());
    for (std::size_t i = 0; i < Zub::PacketBatch::kMaxFrames; ++i) {
        auto packet = q.PopReceivePacket();
        ASSERT_TRUE(packet);
        ASSERT_EQ(Content(*packet), Bytes{static_cast<std::uint8_t>(i)}) << i;
    }
    EXPECT_FALSE(q.PopReceivePacket());  // the last body is still gathered
    ASSERT_TRUE(q.FlushReceivePackets());
    EXPECT_EQ(Content(*q.PopReceivePacket()), Bytes{static_cast<std::uint8_t>(Zub::PacketBatch::kMaxFrames)});
}

TEST(NetworkSyncQueue, StateEventsKeepTheirOrderAndAFullQueueDropsWithALogLine) {
    NetworkSyncQueue q;
    EXPECT_FALSE(q.PopNetworkStateEvent());
    q.PushNetworkStateEvent(NETWORK_STATE::CONNECT);
    q.PushNetworkStateEvent(NETWORK_STATE::DISCONNECT);
    EXPECT_EQ(q.PopNetworkStateEvent(), NETWORK_STATE::CONNECT);
    EXPECT_EQ(q.PopNetworkStateEvent(), NETWORK_STATE::DISCONNECT);
    EXPECT_FALSE(q.HasNetworkStateEvent());

    auto& log = engine::GetLogger();
    log.SetCapture(true);
    log.SetEcho(false);
    log.ClearCaptured();
    for (int i = 0; i < 5; ++i) q.PushNetworkStateEvent(NETWORK_STATE::CONNECT);
    const auto captured = log.Captured();
    log.SetCapture(false);
    log.SetEcho(true);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].first, engine::LogType::Error);
    q.PopAll();
    EXPECT_FALSE(q.HasNetworkStateEvent());
}

TEST(NetworkSyncQueue, AFullReceiveQueueRefusesUntilTheMainThreadTakesOne) {
    TCPCommon::Set(TCPCommon::Constant::PACKET_QUEUE_SIZE, 1);
    NetworkSyncQueue q;
    TCPCommon::RestoreDefaults();
    int rooms = 0;
    q.SetRoomCallback([&] { ++rooms; });
    for (std::uint8_t b : {1, 2}) {
        ASSERT_TRUE(q.OfferReceivePacket(Bytes{b}));
        ASSERT_TRUE(q.FlushReceivePackets());
    }
    ASSERT_TRUE(q.OfferReceivePacket(Bytes{3}));
    EXPECT_FALSE(q.FlushReceivePackets());  // no slot: the body stays gathered
    // A full batch with no slot to go to refuses the next body itself.
    for (std::size_t i = 1; i < Zub::PacketBatch::kMaxFrames; ++i) ASSERT_TRUE(q.OfferReceivePacket(Bytes{4}));
    EXPECT_FALSE(q.OfferReceivePacket(Bytes{5}));
    EXPECT_EQ(rooms, 0);

    PacketStream stream(0);
    ASSERT_TRUE(q.PopReceivePacket(stream));
    EXPECT_EQ(Content(stream), Bytes{1});  // nothing was overwritten
    EXPECT_EQ(rooms, 1);
    ASSERT_TRUE(q.OfferReceivePacket(Bytes{5}));  // the full batch takes the freed slot
    ASSERT_TRUE(q.PopReceivePacket(stream));
    EXPECT_EQ(Content(stream), Bytes{2});
    EXPECT_EQ(rooms, 1);  // told once per refusal
    ASSERT_TRUE(q.FlushReceivePackets());
    Bytes rest;
    while (q.PopReceivePacket(stream)) rest.push_back(Content(stream).at(0));
    Bytes expected{3};
    expected.insert(expected.end(), Zub::PacketBatch::kMaxFrames - 1, 4);
    expected.push_back(5);
    EXPECT_EQ(rest, expected);

    // A lost connection lets go of what it cannot hand over, so that none of it reaches the next one.
    q.PopReceivePacketQueue();
    for (std::uint8_t b : {6, 7}) {
        ASSERT_TRUE(q.OfferReceivePacket(Bytes{b}));
        ASSERT_TRUE(q.FlushReceivePackets());
    }
    ASSERT_TRUE(q.OfferReceivePacket(Bytes{8}));
    q.CloseReceivePackets();
    ASSERT_TRUE(q.FlushReceivePackets());
    for (std::uint8_t b : {6, 7}) {
        ASSERT_TRUE(q.PopReceivePacket(stream));
        EXPECT_EQ(Content(stream), Bytes{b});
    }
    EXPECT_FALSE(q.PopReceivePacket(stream));
}

// Runs of frames, as the connection cuts them: the bodies leave their length fields behind, a batch closes at its
// frame or byte bound, and with no room left the queue takes the leading bodies that fit and says how many.
TEST(NetworkSyncQueue, RunsOfFramesFillBatchesUpToTheirBoundsAndNoFurther) {
    TCPCommon::Set(TCPCommon::Constant::PACKET_QUEUE_SIZE, 1);
    NetworkSyncQueue q;
    TCPCommon::RestoreDefaults();
    struct Case {
        std::size_t body;
        std::size_t perBatch;  // bodies a batch takes before it closes
    };
    // Empty bodies stop at the frame bound; 100-byte ones at the byte bound, counting their length fields.
    for (const Case c : {Case{0, Zub::PacketBatch::kMaxFrames}, Case{100, Zub::PacketBatch::kMaxBytes / 102 + 1}}) {
        Bytes run;
        std::vector<Zub::BodyAt> bodies;
        for (std::size_t i = 0; i < 4 * c.perBatch; ++i) {
            run.insert(run.end(), {static_cast<std::uint8_t>(c.body >> 8), static_cast<std::uint8_t>(c.body)});
            bodies.push_back({static_cast<std::uint32_t>(run.size()), static_cast<std::uint32_t>(c.body)});
            for (std::size_t k = 0; k < c.body; ++k) run.push_back(static_cast<std::uint8_t>(i + k));
        }
        // Two batches fill the queue's two slots and a third is gathered; the fourth has nowhere to go.
        ASSERT_EQ(q.OfferReceivePackets(run, bodies), 3 * c.perBatch) << c.body;
        const auto rest = std::span(bodies).subspan(3 * c.perBatch);
        ASSERT_EQ(q.OfferReceivePackets(run, rest), 0u);
        PacketStream stream(0);
        auto expectBody = [&](std::size_t i) {
            ASSERT_TRUE(q.PopReceivePacket(stream)) << i;
            EXPECT_EQ(Content(stream), Bytes(run.begin() + bodies[i].begin, run.begin() + bodies[i].begin + c.body))
                << i;
        };
        expectBody(0);  // the first batch leaves its slot
        ASSERT_EQ(q.OfferReceivePackets(run, rest), c.perBatch);
        EXPECT_FALSE(q.FlushReceivePackets());  // both slots are taken again
        for (std::size_t i = 1; i <= c.perBatch; ++i) expectBody(i);
        ASSERT_TRUE(q.FlushReceivePackets());
        for (std::size_t i = c.perBatch + 1; i < bodies.size(); ++i) expectBody(i);
        EXPECT_FALSE(q.PopReceivePacket(stream));
    }
}

// One producer, one consumer, a queue far smaller than the traffic, reads of uneven sizes: every body arrives
// once, in order.
TEST(NetworkSyncQueue, TwoThreadsHandOffEveryPacketInOrder) {
    TCPCommon::Set(TCPCommon::Constant::PACKET_QUEUE_SIZE, 2);
    NetworkSyncQueue q;
    TCPCommon::RestoreDefaults();
    std::atomic<int> rooms{0};
    q.SetRoomCallback([&] { rooms.fetch_add(1); });
    constexpr int kCount = 50000;

    std::thread producer([&] {
        int seen = 0;
        // Paused: go on only once the consumer has said there is room.
        auto waitForRoom = [&] {
            while (rooms.load() == seen) std::this_thread::yield();
            seen = rooms.load();
        };
        for (int i = 0; i < kCount;) {
            const Bytes body{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)};
            if (!q.OfferReceivePacket(body)) {
                waitForRoom();
                continue;
            }
            ++i;
            if (i % 37 == 0 || i == kCount)
                while (!q.FlushReceivePackets()) waitForRoom();
        }
    });
    PacketStream stream(0);
    for (int i = 0; i < kCount;) {
        if (!q.PopReceivePacket(stream)) {
            std::this_thread::yield();
            continue;
        }
        const Bytes expected{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)};
        ASSERT_EQ(Content(stream), expected) << i;
        ++i;
    }
    producer.join();
    EXPECT_FALSE(q.HasReceivePacket());
}

}  // namespace
