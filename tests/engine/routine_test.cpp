/*
 * Checks the life of coroutines started on a component: when they run, how they end and how they
 * wait for another thread. StartRoutine runs a body up to its first wait, and Engine::Frame
 * resumes it from there. The tests therefore step frames by hand and read local variables that the
 * bodies change.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {
class Host : public Component {
    VANTOR_CLASS(Host, Component, "Test.Host")
};
// The class macro declares this template, so it needs a definition even though the class has no
// fields to describe.
template <class C>
void Host::Describe(C&) {}

struct Routines : ::testing::Test {
    Engine engine;
    // The scene owns the component; this pointer is good only until its object is destroyed.
    Host* host = nullptr;
    void SetUp() override {
        engine.logger().SetEcho(false);
        host = engine.scene().Create("h")->AddComponent<Host>();
    }
};
}  // namespace

TEST_F(Routines, RunAtOnceToFirstWaitThenFrameByFrame) {
    std::vector<int> steps;
    // The lambda is kept in a variable because a coroutine reaches its captures through the
    // closure object, which must still exist whenever the body resumes.
    auto body = [&]() -> Routine {
        steps.push_back(1);
        co_await NextFrame();
        steps.push_back(2);
        co_await Seconds(0.25);
        steps.push_back(3);
    };
    host->StartRoutine(body());
    EXPECT_EQ(steps, (std::vector<int>{1}));
    engine.Frame(0.1);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    // The wait of 0.25 began during the previous frame, whose time does not count: two more frames
    // make 0.2, the third makes 0.3 and ends it.
    engine.Frame(0.1);
    engine.Frame(0.1);
    EXPECT_EQ(steps.size(), 2u);
    engine.Frame(0.1);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, NestedRoutineAndErrorsAreReported) {
    int inner = 0;
    auto child = [&]() -> Routine {
        co_await NextFrame();
        ++inner;
        throw std::runtime_error("boom");
    };
    bool after = false;
    auto parent = [&]() -> Routine {
        // The child's exception comes out of this co_await, so the parent ends here too and the
        // failure is counted once, not once per routine.
        co_await child();
        after = true;
    };
    host->StartRoutine(parent());
    engine.Frame(0.1);
    EXPECT_EQ(inner, 1);
    EXPECT_FALSE(after);
    EXPECT_EQ(engine.uncaughtCount(), 1);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, EndWhenObjectDeactivatedOrDestroyed) {
    int n = 0;
    auto loop = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    host->StartRoutine(loop());
    engine.Frame(0.1);
    EXPECT_EQ(n, 2);
    host->sceneObject()->SetActive(false);
    engine.Frame(0.1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(engine.routineCount(), 0u);
    // Deactivation ended the first loop for good. Activating the object does not bring it back, so
    // the third count comes from the new start alone.
    host->sceneObject()->SetActive(true);
    host->StartRoutine(loop());
    engine.scene().DestroyImmediate(host->sceneObject());
    engine.Frame(0.1);
    EXPECT_EQ(n, 3);
}

TEST_F(Routines, FutureCompletedOnAnotherThreadResumesOnMain) {
    Promise<int> p([this](std::function<void()> fn) { engine.Post(std::move(fn)); });
    int got = 0;
    std::thread::id where;
    auto body = [&]() -> Routine {
        got = co_await p.GetFuture();
        where = std::this_thread::get_id();
    };
    host->StartRoutine(body());
    std::thread t([&] { p.Complete(42); });
    // Joining first makes sure the completion is already posted when the frame runs.
    t.join();
    engine.Frame(0.1);
    EXPECT_EQ(got, 42);
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(Routines, LateCompletionForStoppedRoutineIsDropped) {
    Promise<int> p([this](std::function<void()> fn) { engine.Post(std::move(fn)); });
    int got = 0;
    auto body = [&]() -> Routine { got = co_await p.GetFuture(); };
    auto h = host->StartRoutine(body());
    // The routine is stopped while it waits, so the value posted afterwards finds nothing to
    // resume and got keeps its 0.
    host->StopRoutine(h);
    p.Complete(7);
    engine.Frame(0.1);
    EXPECT_EQ(got, 0);
}
