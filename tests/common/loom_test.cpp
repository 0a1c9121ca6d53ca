#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/loom.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"

using namespace vantor;

namespace {
struct LoomTest : ::testing::Test {
    engine::Engine engine;
    void SetUp() override {
        engine.logger().SetEcho(false);
        ASSERT_NE(Loom::Current(), nullptr);
    }
};
}  // namespace

TEST_F(LoomTest, ActionsRunNextFrameInQueueOrderAndAFailureSkipsNone) {
    std::vector<int> order;
    Loom::QueueOnMainThread([&] { order.push_back(1); });
    std::thread t([&] { Loom::QueueOnMainThread([&] { order.push_back(2); }); });
    t.join();
    Loom::QueueOnMainThread([] { throw std::runtime_error("broken action"); });
    Loom::QueueOnMainThread([&] {
        order.push_back(3);
        Loom::QueueOnMainThread([&] { order.push_back(4); });  // waits for the next frame
    });
    EXPECT_TRUE(order.empty());
    engine.Frame(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine.uncaughtCount(), 1);
    engine.Frame(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LoomTest, DelayedActionRunsOnceTheTimeIsReached) {
    int ran = 0;
    Loom::QueueOnMainThread([&] { ++ran; }, 0.25f);
    engine.Frame(0.1);
    engine.Frame(0.1);
    EXPECT_EQ(ran, 0);
    engine.Frame(0.1);
    EXPECT_EQ(ran, 1);
}

TEST_F(LoomTest, NinthRunAsyncWaitsForAFreeSlot) {
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    for (int i = 0; i < 8; ++i)
        Loom::RunAsync([&] {
            ++started;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    std::atomic<bool> ninthQueued{false};
    std::thread caller([&] {
        Loom::RunAsync([] { throw std::runtime_error("swallowed"); });
        ninthQueued = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ninthQueued);  // eight run: the caller waits
    release = true;
    caller.join();
    EXPECT_TRUE(ninthQueued);
    for (int i = 0; i < 2000 && Loom::RunningCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Loom::RunningCount(), 0);  // the count is given back, errors included
}

TEST_F(LoomTest, DisabledQueueLosesActions) {
    int ran = 0;
    Loom::Current()->SetEnabled(false);
    Loom::QueueOnMainThread([&] { ++ran; });
    engine.Frame(0.1);
    EXPECT_EQ(ran, 0);
}
