/*
 * Exercises a watchdog that raises TimeOver when it is not reset in time. Watch attaches a handler
 * that counts the events under a mutex and wakes the waiting test, so the tests wait for a count
 * instead of guessing a delay. Most run on real time with short spans; one moves the clock by
 * hand.
 */
#include "resources/download_watchdog.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "loopback_server.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Counts TimeOver and when it last came.
struct Watch {
    // The user data 42 must come back in the event, which shows that the handler receives the
    // object given at construction.
    explicit Watch(std::chrono::milliseconds timeout) : dog(std::any(42)) {
        dog.SetTimeoutSpan(timeout);
        dog.TimeOver.Add([this](const std::any& data) {
            {
                // The lock ends before Notify, so the woken test does not run straight into a
                // mutex that is still held.
                std::lock_guard lock(signal.mutex);
                ++fired;
                lastData = std::any_cast<int>(data);
                firedAt = Clock::now();
            }
            signal.Notify();
        });
    }
    int Fired() {
        std::lock_guard lock(signal.mutex);
        return fired;
    }
    test::Signal signal;
    int fired = 0;
    int lastData = 0;
    Clock::time_point firedAt;
    // Declared last and so destroyed first, because its handler uses the members above.
    Calculagraph dog;
};

TEST(CalculagraphTest, TimeoutInWholeSecondsIgnoresNonPositive) {
    Calculagraph dog;
    EXPECT_EQ(dog.Timeout(), 10);
    dog.SetTimeout(0);
    dog.SetTimeout(-5);
    EXPECT_EQ(dog.Timeout(), 10);
    dog.SetTimeout(90);
    EXPECT_EQ(dog.Timeout(), 90);
    EXPECT_FALSE(dog.HasStarted());
}

TEST(CalculagraphTest, FiresOnceWithItsUserDataWhenNotReset) {
    Watch w(150ms);
    const auto start = Clock::now();
    w.dog.Start();
    EXPECT_TRUE(w.dog.HasStarted());
    ASSERT_TRUE(w.signal.WaitFor([&] { return w.fired == 1; }));
    EXPECT_GE(w.firedAt - start, 150ms);
    EXPECT_EQ(w.lastData, 42);
    EXPECT_FALSE(w.dog.HasStarted());
    std::this_thread::sleep_for(300ms);  // a watch that has ended stays quiet
    EXPECT_EQ(w.Fired(), 1);
}

// A time-out of an hour, which only a clock moved by hand reaches within the test: the watch counts from the last
// Reset on that clock, and fires when it is moved past the time-out.
TEST(CalculagraphTest, AHandMovedClockDrivesTheWatch) {
    Watch w(1h);
    std::atomic<std::int64_t> minutes{0};
    std::atomic<std::int64_t> firedAtMinute{-1};
    // The clock is replaced before Start, so the watch never measures against real time.
    w.dog.SetClock([&] { return Clock::time_point(std::chrono::minutes(minutes.load())); });
    w.dog.TimeOver.Add([&](const std::any&) {
        {
            std::lock_guard lock(w.signal.mutex);
            firedAtMinute = minutes.load();
        }
        w.signal.Notify();
    });
    w.dog.Start();
    minutes = 30;
    w.dog.Reset();
    minutes = 89;  // 59 minutes since the reset
    w.dog.Recheck();
    // The reset came at minute 30 and the span is 60 minutes, so 90 is the first minute at which
    // it may fire.
    minutes = 90;
    w.dog.Recheck();
    ASSERT_TRUE(w.signal.WaitFor([&] { return firedAtMinute.load() >= 0; }));
    EXPECT_EQ(firedAtMinute.load(), 90);
    EXPECT_EQ(w.Fired(), 1);
}

TEST(CalculagraphTest, ResetsKeepItFromFiring) {
    Watch w(300ms);
    w.dog.Start();
    // One second is more than three spans of 300ms, so without the resets the watch would have
    // fired by then.
    const auto until = Clock::now() + 1s;
    while (Clock::now() < until) {
        std::this_thread::sleep_for(60ms);
        w.dog.Reset();
    }
    EXPECT_EQ(w.Fired(), 0);
    // Taken just before the reset, so the time measured can only be longer than the watch's own
    // and the lower bound holds.
    const auto lastReset = Clock::now();
    w.dog.Reset();
    ASSERT_TRUE(w.signal.WaitFor([&] { return w.fired == 1; }));
    EXPECT_GE(w.firedAt - lastReset, 300ms);
}

TEST(CalculagraphTest, StopRaisesOnceAndARestartReplacesTheWatch) {
    Watch w(10s);
    w.dog.Start();
    w.dog.Stop();
    // The span is 10 seconds, so an event within 2 seconds comes from Stop and not from the
    // time-out.
    ASSERT_TRUE(w.signal.WaitFor([&] { return w.fired == 1; }, 2s));

    w.dog.SetTimeoutSpan(200ms);
    w.dog.Start();
    std::this_thread::sleep_for(100ms);
    // The first watch would end 100ms after this point. An event no earlier than 200ms, and a
    // final count of 2 including the one from Stop, show that it was replaced.
    const auto restart = Clock::now();
    w.dog.Start();  // the first watch ends silently
    ASSERT_TRUE(w.signal.WaitFor([&] { return w.fired == 2; }));
    EXPECT_GE(w.firedAt - restart, 200ms);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(w.Fired(), 2);
}

TEST(CalculagraphTest, AFailingHandlerEndsTheWatchAndTheNextStartWorks) {
    Watch w(50ms);
    std::atomic<bool> fail{true};
    w.dog.TimeOver.Add([&](const std::any&) {
        // The exception leaves the handler while the watch is raising its event; the next Start
        // must still give a working watch.
        if (fail.load()) throw std::runtime_error("handler failed");
    });
    w.dog.Start();
    ASSERT_TRUE(w.signal.WaitFor([&] { return w.fired == 1; }));
    fail.store(false);
    w.dog.Start();
    ASSERT_TRUE(w.signal.WaitFor([&] { return w.fired == 2; }));
}

TEST(CalculagraphTest, AHandlerMayStartTheNextWatch) {
    Watch w(50ms);
    std::atomic<int> restarts{0};
    w.dog.TimeOver.Add([&](const std::any&) {
        // fetch_add returns 0 and 1 for the first two events, which restart the watch, and 2 for
        // the third, which does not: three events in all.
        if (restarts.fetch_add(1) < 2) w.dog.Start();
    });
    w.dog.Start();
    ASSERT_TRUE(w.signal.WaitFor([&] { return w.fired == 3; }));
    EXPECT_FALSE(w.dog.HasStarted());
}

}  // namespace
}  // namespace vantor
