/*
 * Steps an engine by hand and checks when a TimerManager ticks its targets and how its list of
 * timers changes. The fixture puts one manager on a scene object, and each test wraps counting
 * targets in shared TimerInfo entries and adds them. Timed tests first run a short frame, because
 * the manager starts its tick on its first frame; the others call Run() for a single pass without
 * a clock. A target's hook runs in the middle of a pass, which is how changes to the list during
 * iteration are provoked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "host/timer_manager.h"
#include "script/binder.h"
#include "script/machine.h"
#include "script/register.h"

namespace vantor {
namespace {

class Ticker : public engine::Component, public ITimerBehaviour {
    VANTOR_CLASS(Ticker, engine::Component, "Test.Ticker")

  public:
    int calls = 0;
    std::function<void()> onTick;
    void TimerUpdate() override {
        ++calls;
        if (onTick) onTick();
    }
};
template <class C>
void Ticker::Describe(C&) {}

struct Timers : ::testing::Test {
    engine::Engine engine;
    TimerManager* timers = nullptr;
    void SetUp() override {
        engine.logger().SetEcho(false);
        timers = engine.scene().Create("GameManager")->AddComponent<TimerManager>();
    }
    void TearDown() override { engine.Shutdown(); }
    // The scene object owns the ticker; `out` only lends a pointer, which dangles once that object
    // is destroyed.
    std::shared_ptr<TimerInfo> Timer(const char* name, Ticker** out = nullptr) {
        auto* t = engine.scene().Create(name)->AddComponent<Ticker>();
        if (out) *out = t;
        return std::make_shared<TimerInfo>(name, t);
    }
    void Seconds(int n) {
        // Eight steps of 0.125 add up to 1 second without rounding error, so a tick due on a full
        // second is not pushed to the next frame.
        for (int i = 0; i < n * 8; ++i) engine.Frame(0.125);  // exact in binary
    }
};

TEST_F(Timers, TicksAtOnceThenEverySecondAndCountsPerTimer) {
    Ticker* a = nullptr;
    auto info = Timer("a", &a);
    timers->AddTimerEvent(info);
    timers->AddTimerEvent(info);  // once only
    timers->AddTimerEvent(nullptr);
    engine.Frame(0.01);  // Start: the first tick runs at once
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(timers->Interval(), 1.f);
    Seconds(3);
    // One tick at the start plus one for each of 3 seconds makes 4.
    EXPECT_EQ(a->calls, 4);
    EXPECT_EQ(info->tick, 4);

    // Stopping keeps the entry in the list and merely skips it, so resuming needs no second add.
    timers->StopTimerEvent(info);
    Seconds(2);
    EXPECT_EQ(a->calls, 4);
    timers->ResumeTimerEvent(info);
    Seconds(1);
    EXPECT_EQ(info->tick, 5);  // the count goes on from where it stopped

    timers->RemoveTimerEvent(info);
    // Removal only marks the entry; the next pass takes it out of the list.
    EXPECT_EQ(timers->timers().size(), 1u);
    Seconds(1);
    EXPECT_EQ(a->calls, 5);  // not ticked in the pass that removes it
    EXPECT_TRUE(timers->timers().empty());
}

TEST_F(Timers, TwoStartsRunTwoTicksUntilStopped) {
    Ticker* a = nullptr;
    timers->AddTimerEvent(Timer("a", &a));
    engine.Frame(0.01);
    timers->StartTimer(1);  // kept as it stands: a second, independent tick
    EXPECT_EQ(timers->runningTicks(), 2u);
    // The second tick also fires at once, so 1 + 1 = 2. Two ticks over 2 seconds then add 4,
    // giving 6.
    EXPECT_EQ(a->calls, 2);
    Seconds(2);
    EXPECT_EQ(a->calls, 6);
    timers->StopTimer();
    Seconds(2);
    EXPECT_EQ(a->calls, 6);
    timers->Run();  // a pass by hand still works
    EXPECT_EQ(a->calls, 7);
}

TEST_F(Timers, TargetsMayAddAndRemoveTimersDuringAPass) {
    Ticker *a = nullptr, *b = nullptr, *c = nullptr;
    auto ia = Timer("a", &a), ib = Timer("b", &b), ic = Timer("c", &c);
    timers->AddTimerEvent(ia);
    timers->AddTimerEvent(ib);
    // The pass starts with a and b. This hook appends c and marks the other two, so b is skipped,
    // c is reached at the end, and only c's entry remains.
    a->onTick = [&] {
        timers->AddTimerEvent(ic);  // visited in this same pass
        timers->RemoveTimerEvent(ib);
        timers->RemoveTimerEvent(ia);
    };
    timers->Run();
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 0);
    EXPECT_EQ(c->calls, 1);
    ASSERT_EQ(timers->timers().size(), 1u);
    EXPECT_EQ(timers->timers()[0], ic);
}

TEST_F(Timers, ATimerWhoseTargetWasDestroyedIsDropped) {
    Ticker *a = nullptr, *b = nullptr;
    auto ia = Timer("a", &a), ib = Timer("b", &b);
    timers->AddTimerEvent(ia);
    timers->AddTimerEvent(ib);
    // The entry outlives its target here. The pass must notice the dead target, drop the entry and
    // still reach b.
    engine.scene().DestroyImmediate(a->sceneObject());
    timers->Run();
    EXPECT_EQ(b->calls, 1);
    ASSERT_EQ(timers->timers().size(), 1u);
    EXPECT_EQ(timers->timers()[0], ib);
    // Destroyed by another target during the pass.
    auto* c = engine.scene().Create("c")->AddComponent<Ticker>();
    // Added behind b, so b's hook destroys the target just before its turn in the same pass.
    timers->AddTimerEvent(std::make_shared<TimerInfo>("c", c));
    b->onTick = [&] { engine.scene().DestroyImmediate(c->sceneObject()); };
    timers->Run();
    EXPECT_EQ(timers->timers().size(), 1u);
}

TEST_F(Timers, ScriptsStartAndStopTheTick) {
    auto& r = engine.classes();
    script::RegisterScriptClasses(r);
    script::Register<TimerInfo>(r);
    script::Register<TimerManager>(r);
    script::Machine m(engine);
    m.InstallClasses(r);
    Ticker* a = nullptr;
    timers->AddTimerEvent(Timer("a", &a));
    engine.Frame(0.01);
    // StartTimer overwrites the interval: 5 is set first, yet Restart returns the 0.5 passed to
    // the call.
    ASSERT_TRUE(m.DoString(R"(
        function Stop(t) t:StopTimer() end
        function Restart(t) t.Interval = 5; t:StartTimer(0.5); return t.Interval end)"));
    std::vector<script::Value> args{script::Value(static_cast<engine::Object*>(timers))};
    ASSERT_TRUE(m.CallFunction("Stop", args));
    Seconds(2);
    EXPECT_EQ(a->calls, 1);
    auto out = m.CallFunction("Restart", args);
    ASSERT_TRUE(out);
    EXPECT_EQ((*out)[0].AsNumber(), 0.5);
    Seconds(1);
    EXPECT_EQ(a->calls, 4);  // at once, then at 0.5 and 1 s
    m.Close();
}

}  // namespace
}  // namespace vantor
