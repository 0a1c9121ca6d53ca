/*
 * Checks the two directions in which Loom moves work: actions queued from any thread run in an
 * engine frame, and RunAsync runs work beside the caller, at most eight at a time. The queue tests
 * advance time with engine.Frame, so they do not depend on the clock. The RunAsync tests hold
 * slots with flags on their own stack, so they have to wait until the work has ended before they
 * return.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "common/loom.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"

using namespace vantor;

namespace {
struct LoomTest : ::testing::Test {
    engine::Engine engine;
    void SetUp() override {
        engine.logger().SetEcho(false);
        // A fatal failure here keeps the test body from running without a Loom.
        ASSERT_NE(Loom::Current(), nullptr);
    }
};
}  // namespace

TEST_F(LoomTest, ActionsRunNextFrameInQueueOrderAndAFailureSkipsNone) {
    std::vector<int> order;
    Loom::QueueOnMainThread([&] { order.push_back(1); });
    std::thread t([&] { Loom::QueueOnMainThread([&] { order.push_back(2); }); });
    // Joining places action 2 between 1 and 3 in the queue.
    t.join();
    Loom::QueueOnMainThread([] { throw std::runtime_error("broken action"); });
    Loom::QueueOnMainThread([&] {
        order.push_back(3);
        Loom::QueueOnMainThread([&] { order.push_back(4); });  // waits for the next frame
    });
    EXPECT_TRUE(order.empty());
    engine.Frame(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // The broken action is counted by the engine, and action 3 after it still ran.
    EXPECT_EQ(engine.uncaughtCount(), 1);
    engine.Frame(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LoomTest, DelayedActionRunsOnceTheTimeIsReached) {
    int ran = 0;
    // Frames of 0.1 reach 0.1, 0.2 and 0.3, so the delay of 0.25 has passed in the third.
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
    // RunAsync blocks while all slots are taken. Called on the main thread, it would never let
    // this test reach the line that frees them.
    std::thread caller([&] {
        Loom::RunAsync([] { throw std::runtime_error("swallowed"); });
        ninthQueued = true;
    });
    // Gives the ninth call time to get through if nothing held it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ninthQueued);  // eight run: the caller waits
    release = true;
    caller.join();
    EXPECT_TRUE(ninthQueued);
    // Bounded, so that a slot that is never given back fails the check below instead of hanging
    // the test.
    for (int i = 0; i < 2000 && Loom::RunningCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Loom::RunningCount(), 0);  // the count is given back, errors included
}

TEST_F(LoomTest, CallersRacingForTheLastSlotNeverRunMoreThanEight) {
    // Seven slots stay taken; round after round, callers released together race for the eighth. Each takes a slot
    // in one step, so no two of them can both see it free and both take it.
    std::atomic<bool> done{false};
    for (int i = 0; i < Loom::maxThreads - 1; ++i)
        Loom::RunAsync([&] {
            while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    constexpr int kCallers = 6;
    for (int round = 0; round < 200; ++round) {
        // The work refers to these flags, so a round may end only when its work has: the wait
        // after the joins lasts until just the seven holders are left.
        std::atomic<bool> go{false}, release{false};
        std::atomic<int> ready{0}, returned{0};
        std::vector<std::thread> callers;
        for (int i = 0; i < kCallers; ++i)
            callers.emplace_back([&] {
                ++ready;
                // Spins without sleeping, so that the callers set off as close together as
                // possible.
                while (!go) {
                }
                Loom::RunAsync([&] {
                    while (!release) std::this_thread::sleep_for(std::chrono::microseconds(100));
                });
                ++returned;
            });
        while (ready < kCallers) std::this_thread::yield();
        go = true;
        while (returned == 0) std::this_thread::yield();
        // One caller is through; the pause lets a second one show itself if the limit leaks.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Both numbers are read before the release, since afterwards the other callers pass as
        // well.
        int passed = returned;
        int running = Loom::RunningCount();
        release = true;  // the others then pass one by one
        for (auto& t : callers) t.join();
        while (Loom::RunningCount() > Loom::maxThreads - 1) std::this_thread::yield();
        // Records the failure and leaves the loop instead of returning, because the seven holders
        // must still be released below.
        if (passed != 1 || running != Loom::maxThreads) {
            ADD_FAILURE() << "round " << round << ": " << passed << " callers passed, " << running << " running";
            break;
        }
    }
    done = true;
    for (int i = 0; i < 2000 && Loom::RunningCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Loom::RunningCount(), 0);
}

TEST_F(LoomTest, DisabledQueueLosesActions) {
    int ran = 0;
    Loom::Current()->SetEnabled(false);
    Loom::QueueOnMainThread([&] { ++ran; });
    // An action queued while the Loom is disabled does not run in the frame that would otherwise
    // take it.
    engine.Frame(0.1);
    EXPECT_EQ(ran, 0);
}
