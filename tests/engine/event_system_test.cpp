/*
 * Injects mouse, touch and key input and checks what pointer handlers, a button and the Input
 * queries make of it. Recorder writes each pointer callback to a journal that the fixture points
 * at its own log, so a test can compare whole sequences. What is injected between two steps is
 * delivered by the following ones, so the placing of the steps is part of each test.
 */
#include <gtest/gtest.h>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

using namespace engine;

namespace {

// The handlers write through this without a check, so it must be set before any input reaches a
// Recorder. The fixture sets it for the length of one test.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    VANTOR_CLASS(Recorder, Component, "Test.PointerRecorder")

  public:
    void OnPointerDown(PointerEventData&) override { journal->push_back("down"); }
    void OnPointerUp(PointerEventData&) override { journal->push_back("up"); }
    // The count is part of the entry, so a second quick click reads "click2" and not another
    // "click1".
    void OnPointerClick(PointerEventData& e) override { journal->push_back("click" + std::to_string(e.clickCount)); }
    void OnBeginDrag(PointerEventData&) override { journal->push_back("begin"); }
    void OnDrag(PointerEventData&) override { journal->push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { journal->push_back("end"); }
};
template <class C>
void Recorder::Describe(C&) {}

struct Pointer : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    SceneObject* target = nullptr;
    void SetUp() override {
        journal = &log;
        EventSystem::Install(engine);
        auto* canvas = engine.scene().Create("Canvas");
        canvas->AddComponent<Canvas>();
        target = engine.scene().Create("Target", canvas->transform());
        target->AddComponent<Image>();
        // The target covers x and y from 10 to 110.
        ApplyRect(*target, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}});
        engine.Frame(0.016);
    }
    void TearDown() override { journal = nullptr; }
    InputState& in() { return engine.Get<InputState>(); }
    void Step() { engine.Frame(0.016); }
};

}  // namespace

TEST_F(Pointer, ClickDragOrderAndChildToAncestor) {
    auto* child = engine.scene().Create("Child", target->transform());
    child->AddComponent<Image>();
    // Stretched over the whole target, the child is what the pointer hits, though it has no
    // handler itself.
    ApplyRect(*child, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    target->AddComponent<Recorder>();  // the ancestor of the object hit handles the events
    in().InjectMouseButton(0, true, {50, 50});
    Step();
    // A move of 2 between press and release is too small for a drag, so the log holds only the
    // click.
    in().InjectMouseButton(0, false, {52, 50});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click1"}));
    log.clear();
    in().InjectMouseButton(0, true, {50, 50});
    Step();
    // A move of 20 starts a drag: "begin" and the first "drag" come in the same frame. The release
    // at 75 then adds no further "drag", and "end" comes after the click.
    in().InjectMouseMove({70, 50});
    Step();
    in().InjectMouseButton(0, false, {75, 50});
    Step();
    // Dragging on the pressed object itself keeps the click; taps within 0.3 s count up.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag", "up", "click2", "end"}));
}

TEST_F(Pointer, ButtonAnswersATouchAndReleaseElsewhereIsNoClick) {
    auto* button = target->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    in().InjectTouch(0, TouchPhase::Began, {20, 20});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The finger moves slightly but stays on the button, so lifting it still counts as a click.
    in().InjectTouch(0, TouchPhase::Moved, {24, 22});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(24, 22, 0)) << "the first touch is also the mouse";
    in().InjectTouch(0, TouchPhase::Ended, {20, 20});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);  // an ended touch still counts in its last frame
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "but no longer holds the button";
    EXPECT_EQ(clicks, 1);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    in().InjectMouseButton(0, true, {20, 20});
    Step();
    // Far outside the target: a press on the button alone is no click.
    in().InjectMouseButton(0, false, {500, 500});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, ATapQuickerThanAFrameIsSeenPressedThenReleased) {
    auto* button = target->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Both ends of the tap arrive before a single step. If they were applied together, the button
    // would never appear held, so the lift is put off to the second frame.
    in().InjectTouch(0, TouchPhase::Began, {20, 20});
    in().InjectTouch(0, TouchPhase::Ended, {20, 20});
    in().InjectKey('a', true);  // what came after the lift waits with it
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKey('a'));
    // Nothing new is injected here; this frame delivers the lift and the key held back by the
    // first.
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown('a'));
    EXPECT_EQ(clicks, 1);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}
