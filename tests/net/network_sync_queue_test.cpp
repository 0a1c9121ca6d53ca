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

TEST(NetworkSyncQueue, PacketsAreCopiedOutAndTheirPacketsReused) {
    NetworkSyncQueue q;
    PacketStream stream(10240);
    EXPECT_FALSE(q.PopReceivePacket(stream));
    EXPECT_EQ(stream.Size(), 0);

    ASSERT_TRUE(q.OfferReceivePacket(Bytes{1, 2, 3}));
    ASSERT_TRUE(q.HasReceivePacket());
    ASSERT_TRUE(q.PopReceivePacket(stream));
    EXPECT_EQ(Content(stream), (Bytes{1, 2, 3}));
    EXPECT_EQ(stream.Buffer().size(), 3u);  // exactly the body
    EXPECT_EQ(stream.Position(), 0);

    // The delivered packet went back to the pool, cleared, with the array its body gave it.
    auto pooled = q.PopReusePacket();
    EXPECT_EQ(pooled->Size(), 0);
    EXPECT_EQ(pooled->Buffer().size(), 3u);
    EXPECT_EQ(q.PopReusePacket()->Buffer().size(), 0u);  // the pool is empty again: a new packet

    ASSERT_TRUE(q.OfferReceivePacket(Bytes{5, 6}));
    ASSERT_TRUE(q.PopReceivePacket(stream));
    ASSERT_TRUE(q.OfferReceivePacket(Bytes{}));
    ASSERT_TRUE(q.PopReceivePacket(stream));
    EXPECT_EQ(stream.Size(), 0);  // an empty body keeps the previous array
    EXPECT_EQ(stream.Buffer().size(), 2u);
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
    ASSERT_TRUE(q.OfferReceivePacket(Bytes{1}));
    ASSERT_TRUE(q.OfferReceivePacket(Bytes{2}));
    EXPECT_FALSE(q.OfferReceivePacket(Bytes{3}));
    EXPECT_EQ(rooms, 0);
    PacketStream stream(0);
    ASSERT_TRUE(q.PopReceivePacket(stream));
    EXPECT_EQ(Content(stream), Bytes{1});  // nothing was overwritten
    EXPECT_EQ(rooms, 1);
    ASSERT_TRUE(q.PopReceivePacket(stream));
    EXPECT_EQ(Content(stream), Bytes{2});
    EXPECT_EQ(rooms, 1);  // told once per refusal
}

// One producer, one consumer, a queue far smaller than the traffic: every body arrives once, in order.
TEST(NetworkSyncQueue, TwoThreadsHandOffEveryPacketInOrder) {
    TCPCommon::Set(TCPCommon::Constant::PACKET_QUEUE_SIZE, 2);
    NetworkSyncQueue q;
    TCPCommon::RestoreDefaults();
    std::atomic<int> rooms{0};
    q.SetRoomCallback([&] { rooms.fetch_add(1); });
    constexpr int kCount = 20000;

    std::thread producer([&] {
        int seen = 0;
        for (int i = 0; i < kCount;) {
            const Bytes body{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)};
            if (q.OfferReceivePacket(body)) {
                ++i;
                continue;
            }
            // Paused: go on only once the consumer has said there is room.
            while (rooms.load() == seen) std::this_thread::yield();
            seen = rooms.load();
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
