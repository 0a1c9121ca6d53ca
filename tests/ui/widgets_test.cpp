/*
 * Drives the interface widgets by calling their pointer handlers directly and advancing the engine
 * by hand, then reads back transforms, active flags and recorded calls. Three fixtures build on
 * the shared one: plain objects, a canvas with an event system for clicks that pass between
 * graphics, and a listener whose handlers write to one list. That list keeps the order of events,
 * so a test can compare a whole press at once. Pure helpers such as the circle angles and the
 * triangulation are checked without frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/canvas/canvas_system.h"
#include "engine/input/event_system.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/tween/tween.h"
#include "ui/widgets/button_scale.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/canvas_group_auto_hide.h"
#include "ui/widgets/circle_layout.h"
#include "ui/widgets/click_event_listener.h"
#include "ui_fixture.h"

using namespace vantor;
using uitest::UiTest;

namespace {

using WidgetTest = UiTest;

// Only the click count is filled in; a test that needs a position or a hit object sets it
// afterwards.
std::shared_ptr<engine::PointerEventData> Pointer(int clicks = 1) {
    auto e = std::make_shared<engine::PointerEventData>();
    e->clickCount = clicks;
    return e;
}

TEST_F(WidgetTest, ButtonScalePressesOnceAndRestoresItsDefaults) {
    auto* o = Make("b");
    // Set before the first frame, so that this scale and position are the rest pose which the
    // release must bring back.
    o->transform()->SetLocalScale({2, 2, 1});
    o->transform()->SetLocalPosition({0, 10, 0});
    auto* s = o->AddComponent<ButtonScale>();
    engine.Frame(0.016);
    auto e = Pointer();
    s->scaleX = 0.9f;
    s->OnPointerDown(*e);
    // Only x got the factor 0.9: 2 × 0.9 = 1.8, while y uses the default 0.98 and gives 1.96. The
    // press also lowers y by the default offset, 10 − 2 = 8.
    EXPECT_TRUE(engine::ApproxEqual(o->transform()->localScale(), {1.8f, 1.96f, 1}));
    EXPECT_TRUE(engine::ApproxEqual(o->transform()->localPosition(), {0, 8, 0}));
    s->OnPointerDown(*e);  // already pressed: nothing more
    EXPECT_TRUE(engine::ApproxEqual(o->transform()->localPosition(), {0, 8, 0}));
    s->OnPointerUp(*e);
    EXPECT_TRUE(engine::ApproxEqual(o->transform()->localScale(), {2, 2, 1}));
    EXPECT_TRUE(engine::ApproxEqual(o->transform()->localPosition(), {0, 10, 0}));
    // The 0.9 held for a single press: the release also puts the factors back to their defaults.
    EXPECT_FLOAT_EQ(s->scaleX, 0.98f);
    EXPECT_FLOAT_EQ(s->offsetY, 2);

    auto* button = o->AddComponent<engine::Button>();
    s->OnPointerDown(*e);
    button->SetInteractable(false);
    s->OnPointerUp(*e);  // a button gone non-interactable keeps the pressed look
    EXPECT_TRUE(s->pressed());
}

TEST_F(WidgetTest, ChangeButtonFlipsAndCallsOnlyOnChange) {
    auto* o = Make("cb");
    auto* cb = o->AddComponent<ChangeButton>();
    auto* on = Make("on");
    auto* off = Make("off");
    cb->m_OnObj = on;
    cb->m_OffObj = off;
    std::vector<bool> seen;
    cb->SetOnChange([&](bool v) { seen.push_back(v); });
    engine.Frame(0.016);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    // The button starts off, so setting it off again is no change and must not reach the callback.
    cb->SetIsOn(false);
    EXPECT_TRUE(seen.empty());
    auto e = Pointer();
    cb->OnPointerClick(*e);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(seen, std::vector<bool>{true});
}

// A canvas with a pass-through button whose label lies over it, and a second button below both.
struct PassFixture : UiTest {
    engine::SceneObject* canvas = nullptr;
    // The base SetUp runs first, because MakeRect needs its engine. The canvas is 750 × 1334,
    // which puts its centre at (375, 667), the point that the tests below press or measure from.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeRect("Canvas", {750, 1334})->sceneObject();
        canvas->AddComponent<engine::Canvas>();
        engine::EventSystem::Install(engine);
    }
    // The Image is what makes the rectangle something a pointer can hit; without it the object
    // would be a bare layout box.
    engine::SceneObject* Graphic(const std::string& name, engine::Transform* parent) {
        auto* rt = MakeRect(name, {200, 200}, parent);
        rt->sceneObject()->AddComponent<engine::Image>();
        return rt->sceneObject();
    }
};

TEST_F(PassFixture, PassedClickReachesTheButtonBelowButNeverItselfAgain) {
    auto* under = Graphic("under", canvas->transform());
    int underClicks = 0;
    under->AddComponent<engine::Button>()->onClick.Add([&] { ++underClicks; });
    // Created after "under" beneath the same parent, so it is drawn later and lies on top.
    auto* top = Graphic("top", canvas->transform());
    auto* ex = top->AddComponent<ButtonEx>();
    ex->SetPassEvent(true);
    int topClicks = 0;
    ex->onClick.Add([&] { ++topClicks; });
    auto* label = Graphic("label", top->transform());
    engine.Frame(0.016);
    auto e = Pointer();
    e->position = {375, 667};
    // The pointer hit the label, a child of the top button. Passing the click on to that label
    // could bring it back up to the button, which would then count 2 instead of 1.
    e->pointerCurrentRaycast.sceneObject = label;
    ex->OnPointerClick(*e);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(underClicks, 1);
}

TEST_F(PassFixture, PolygonButtonHitsOnlyInsideItsOutline) {
    auto* o = Graphic("poly", canvas->transform());
    // Takes away the plain image that Graphic added, leaving the polygon image as the graphic of
    // this object.
    o->DestroyComponent(o->GetComponent<engine::Image>());
    auto* img = o->AddComponent<NonRectangularButtonImage>();
    auto* poly = o->AddComponent<engine::PolygonCollider2D>();
    // A triangle covering the lower left half of the 200 × 200 square centred on the screen.
    poly->SetPoints({{-100, -100}, {100, -100}, {-100, 100}});
    engine.Frame(0.016);
    // The slanted side runs along x + y = 0 from the centre. The offset (−50, −50) sums to −100
    // and is inside; (60, 60) sums to 120 and is outside, though both are within the 100 units
    // that the rectangle reaches.
    EXPECT_TRUE(img->IsRaycastLocationValid({375 - 50, 667 - 50}, nullptr));
    EXPECT_FALSE(img->IsRaycastLocationValid({375 + 60, 667 + 60}, nullptr));  // in the rectangle, not the polygon
    EXPECT_FALSE(img->Raycast({375 + 60, 667 + 60}, nullptr));
}

TEST(Polygon, ConcaveOutlinesAreCutIntoTriangles) {
    // An L shape: six corners, four triangles.
    std::vector<engine::Vector2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    auto tris = engine::Triangulate(l);
    EXPECT_EQ(tris.size(), 4u);
    // A simple outline of n corners gives n − 2 triangles, here 6 − 2 = 4. The points above run
    // counterclockwise; reversed they run clockwise and must be cut just as well.
    std::reverse(l.begin(), l.end());
    EXPECT_EQ(engine::Triangulate(l).size(), 4u);
    // Two points enclose no area, so the result is empty.
    EXPECT_TRUE(engine::Triangulate({{0, 0}, {1, 0}}).empty());
}

struct ListenerTest : UiTest {
    engine::SceneObject* o = nullptr;
    ClickEventListener* l = nullptr;
    std::vector<std::string> seen;
    void SetUp() override {
        UiTest::SetUp();
        o = Make("item");
        // Get both creates the listener and finds it again, so the object needs no AddComponent.
        l = ClickEventListener::Get(o);
        l->SetClickEventHandler([&](engine::SceneObject*, engine::PointerEventData* e) {
            seen.push_back("click " + std::to_string(e->clickCount));
        });
        l->SetDoubleClickEventHandler(
            [&](engine::SceneObject*, engine::PointerEventData*) { seen.push_back("double"); });
        l->SetLongPressHandler([&](engine::SceneObject*) { seen.push_back("long"); });
        l->SetPointerUpHandler([&](engine::SceneObject*) { seen.push_back("up"); });
        engine.Frame(0.016);
    }
    // Advances in steps of 0.1 s instead of one long frame, so that repeats can fire one after
    // another. Rounding in the sum can shift the number of frames by one, so a test should not
    // hold for a time that lies right on a limit.
    void Hold(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) engine.Frame(0.1);
    }
};

TEST_F(ListenerTest, GetAddsTheListenerAndPressFeedbackOnce) {
    EXPECT_EQ(ClickEventListener::Get(o), l);
    // SetUp already called Get once; the second call must not stack another ButtonScale, which
    // would shrink the object twice.
    EXPECT_EQ(o->GetComponents(ButtonScale::StaticClass()).size(), 1u);
    l->SetIsScale(false);
    EXPECT_FALSE(o->GetComponent<ButtonScale>()->enabled());
}

TEST_F(ListenerTest, LongPressRepeatsAndSwallowsTheClick) {
    l->SetEnableLongPress(true);
    auto e = Pointer();
    l->OnPointerDown(*e);
    Hold(3.5);
    l->OnPointerUp(*e);
    l->OnPointerClick(*e);
    // Three long presses fit into the 3.5 s. The release is still reported, but the click that
    // follows it is dropped.
    EXPECT_EQ(seen, (std::vector<std::string>{"long", "long", "long", "up"}));
}

TEST_F(ListenerTest, ClicksAndDoubleClicks) {
    // A count of 2 goes to the double-click handler instead of the click handler, while 3 goes
    // back to the click handler with its count.
    for (int count : {1, 2, 3}) {
        auto e = Pointer(count);
        l->OnPointerDown(*e);
        l->OnPointerUp(*e);
        l->OnPointerClick(*e);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"up", "click 1", "up", "double", "up", "click 3"}));
}

TEST_F(ListenerTest, HidingEndsThePressSoNoLongPressFiresLater) {
    l->SetEnableLongPress(true);
    auto e = Pointer();
    l->OnPointerDown(*e);
    // Hidden while still pressed, with no release delivered. The press has to end by itself, and
    // without an "up": the list stays empty.
    o->SetActive(false);
    engine.Frame(0.1);
    o->SetActive(true);
    Hold(2.5);
    EXPECT_FALSE(l->IsPressd());
    EXPECT_TRUE(seen.empty());
}

// Stands in for a scrolling list: it records which drag events are handed on to it, and in which
// order.
struct DragSink : engine::Component, engine::IBeginDragHandler, engine::IDragHandler, engine::IEndDragHandler {
    VANTOR_CLASS(DragSink, engine::Component, "Test.DragSink")

  public:
    std::vector<std::string> got;
    void OnBeginDrag(engine::PointerEventData&) override { got.push_back("begin"); }
    void OnDrag(engine::PointerEventData&) override { got.push_back("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { got.push_back("end"); }
};
// The macro in the class body declares this member template, so it needs a definition; there is
// nothing to describe.
template <class C>
void DragSink::Describe(C&) {}

TEST_F(ListenerTest, DragsReachTheParentAndCancelTheClick) {
    auto* list = Make("list")->AddComponent<DragSink>();
    // The list is not the item's parent in the scene. The link made here is enough to forward the
    // drag events.
    l->SetEventParent(list->sceneObject());
    auto e = Pointer();
    l->OnPointerDown(*e);
    l->OnBeginDrag(*e);
    l->OnDrag(*e);
    l->OnPointerUp(*e);
    l->OnPointerClick(*e);
    l->OnEndDrag(*e);
    // End-drag reaches the list twice: once from the release, once from the drag's own end.
    EXPECT_EQ(list->got, (std::vector<std::string>{"begin", "drag", "end", "end"}));
    // The drag cancels the click, but not the report of the release.
    EXPECT_EQ(seen, std::vector<std::string>{"up"});
}

TEST_F(WidgetTest, CircleLayoutAngles) {
    struct Case {
        int n;
        float distance;
        bool clockwise;
        std::vector<float> angles;
        float rotation;
    };
    // The expected angles are rotation / n apart and centred on −180 when clockwise. At distance
    // 250 the rotation drops to 90, so three items stand 30 apart; at 150 it stays 180 and they
    // stand 60 apart. Counterclockwise starts from the same −120 and counts upwards.
    for (const auto& c : std::vector<Case>{{3, 250, true, {-150, -180, -210}, 90},
                                           {3, 150, true, {-120, -180, -240}, 180},
                                           {1, 150, true, {-180}, 180},
                                           {3, 150, false, {-120, -60, 0}, 180}}) {
        // Passed in and changed by the call, so it has to start from 180 again for each case.
        float rotation = 180;
        auto got = CircleAngles(c.n, c.distance, c.clockwise, rotation);
        // Stops here on a wrong size, since the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), c.angles.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.angles[i], 1e-4) << c.n << " " << i;
        EXPECT_FLOAT_EQ(rotation, c.rotation);
    }
}

TEST_F(WidgetTest, CircleLayoutSkipsHiddenItems) {
    auto* layout = Make("fan")->AddComponent<CircleLayout>();
    // Every item gets a child of its own: the layout turns the item and moves the child outwards
    // by the distance.
    for (int i = 0; i < 3; ++i) Make("child", Make("item" + std::to_string(i), layout->transform())->transform());
    layout->FillTransArrBySibling();
    layout->distance = 150;
    auto* middle = layout->ctrTrans[1].Get();
    middle->SetLocalPosition({5, 5, 5});
    // A hidden item keeps its place in the array but does not count. Two items remain, 180 / 2 =
    // 90 apart, at −135 and −225.
    middle->sceneObject()->SetActive(false);
    layout->SetCircle();
    EXPECT_EQ(middle->localPosition(), engine::Vector3(5, 5, 5));
    // Euler angles are read back between 0 and 360, so −225 shows up as 135.
    EXPECT_NEAR(layout->ctrTrans[2]->localEulerAngles().z, 360 - 225, 1e-3);  // −225 for n = 2
    EXPECT_TRUE(engine::ApproxEqual(layout->ctrTrans[0]->GetChild(0)->localPosition(), {0, 150, 0}));
}

TEST_F(WidgetTest, AutoHideChecksEveryThirdMovingFrame) {
    EXPECT_FLOAT_EQ(AutoHideMargin(2), 1220);
    EXPECT_FLOAT_EQ(AutoHideMargin(1), 320);
    auto* scene = Make("Scene");
    MakeRect("SceneForm", {750, 1334}, scene->transform());
    auto* rt = MakeRect("item", {100, 100});
    auto* hide = rt->sceneObject()->AddComponent<CanvasGroupAutoHide>();
    engine.Frame(0.016);
    // No CanvasGroup was added above; the auto-hide component has to provide one by its first
    // frame.
    auto* group = rt->sceneObject()->GetComponent<engine::CanvasGroup>();
    int frames = 0;
    for (; frames < 5 && group->alpha() > 0; ++frames) {
        // The position differs in each pass because frames without movement are not counted. The
        // limit of five passes ends the loop if the item never hides.
        rt->transform()->SetPosition({5000.f + static_cast<float>(frames), 0, 0});
        engine.Frame(0.016);
    }
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_EQ(frames, 3);
    hide->m_FrameCount = 1;  // lowered below the count: still checks
    rt->transform()->SetPosition({0, 0, 0});
    engine.Frame(0.016);
    EXPECT_EQ(group->alpha(), 1);
}

TEST_F(WidgetTest, TweensRunToTheirEndOrStopWhenKilled) {
    auto* t = Make("moving")->transform();
    bool done = false;
    auto tw = engine::Tweens::LocalMoveX(t, -600, 15);
    tw->SetUpdate(true).OnComplete([&] { done = true; });
    for (int i = 0; i < 75; ++i) engine.Frame(0.1);  // 7.5 s
    EXPECT_NEAR(t->localPosition().x, -300, 1e-2);
    tw->timeScale = 2;  // the remaining 7.5 s take 3.75 s
    // 37 frames are 3.7 s, or 7.4 s at double speed, which makes 14.9 of 15. The next frame
    // reaches 15.1, and the value must stop at −600 instead of running past it.
    for (int i = 0; i < 37; ++i) engine.Frame(0.1);
    EXPECT_FALSE(done);
    engine.Frame(0.1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(t->localPosition().x, -600);

    bool killedDone = false;
    auto k = engine::Tweens::LocalMoveX(t, 0, 1);
    k->OnComplete([&] { killedDone = true; });
    engine.Frame(0.1);
    k->Kill();
    // Twice the tween's whole length, so the callback would have come by now if the kill had not
    // stopped it.
    engine.Frame(2);
    EXPECT_FALSE(killedDone);
    auto gone = engine::Tweens::LocalMoveX(t, 100, 1);
    // The target goes away while its tween is running. The next frame has to retire the tween
    // instead of moving a destroyed transform.
    engine.scene().DestroyImmediate(t->sceneObject());
    engine.Frame(0.5);
    EXPECT_FALSE(gone->active());
}

}  // namespace
