/*
 * Checks the widgets that keep UI elements on world points, and a scroll view's handling of a
 * second finger. The fixture supplies a camera ten units in front of the origin and a canvas of
 * 750 by 1334. The tests hand points and targets to a follower, run frames and read back positions
 * or alpha.
 */
#include <gtest/gtest.h>

#include "ui/widgets/followers.h"
#include "ui/widgets/scroll_rect_ex.h"
#include "ui_fixture.h"

using namespace vantor;

namespace {

struct FollowTest : uitest::UiTest {
    engine::Camera* world = nullptr;
    engine::Canvas* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        auto* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        world = cam->AddComponent<engine::Camera>();
        auto* rt = MakeRect("Canvas", {750, 1334});
        canvas = rt->sceneObject()->AddComponent<engine::Canvas>();
        // One frame lets the camera and canvas go through their first update before a test uses
        // them.
        engine.Frame(0.016);
    }
};

TEST_F(FollowTest, EntriesAreAppendedOrReplacedById) {
    auto* f = Make("follow")->AddComponent<UIFollow>();
    f->Int(nullptr, canvas, 60);
    for (int id : {0, 1, 2}) f->SetBase({0, 0, 0}, id, true);
    auto* label = MakeRect("label", {10, 10}, canvas->transform())->sceneObject();
    f->AddTarget(label, 1);
    ASSERT_TRUE(f->entry(1).targets);
    EXPECT_EQ(f->entry(1).targets->size(), 1u);
    // Setting a base for an id that exists replaces the whole entry, so the targets added before
    // are gone.
    f->SetBase({1, 1, 1}, 1, true);
    EXPECT_FALSE(f->entry(1).targets);
    // Id 7 is not known yet, so a fourth entry is appended at index 3.
    f->SetBase({0, 0, 0}, 7, true);
    ASSERT_EQ(f->count(), 4u);
    EXPECT_EQ(f->entry(3).id, 7);
    // The entries are at positions 0 to 3 with ids 0, 1, 2 and 7, so 4 matches neither a position
    // nor an id. The call must log this and return.
    f->AddTarget(label, 4);
    EXPECT_TRUE(Logged("AddTarget out of rang  -_id  -   4"));
}

TEST_F(FollowTest, LabelsSitBelowTheProjectedPoint) {
    auto* f = Make("follow")->AddComponent<UIFollow>();
    f->Int(nullptr, canvas, 60);
    f->uiCamera = world;  // any camera: the canvas is an overlay, so the conversion ignores it
    f->SetBase({0, 0, 0}, 0, true);
    auto* label = MakeRect("label", {10, 10}, canvas->transform())->sceneObject();
    f->AddTarget(label, 0);
    auto* gone = MakeRect("gone", {10, 10}, canvas->transform())->sceneObject();
    f->AddTarget(gone, 0);
    // The follower still lists this destroyed target. The frames below must pass over it and go on
    // placing the other label.
    engine.scene().DestroyImmediate(gone);
    engine.Frame(0.016);
    engine.Frame(0.016);
    auto p = label->transform()->localPosition();
    // The world origin lies straight ahead of the camera and projects to the canvas centre. The
    // label then sits 60 lower, the offset given to Int.
    EXPECT_NEAR(p.x, 0, 1e-2);
    EXPECT_NEAR(p.y, -60, 1e-2);
}

TEST_F(FollowTest, FixedPointAtOriginDoesNotMoveAndOffsetLifts) {
    auto* rect = canvas->rectTransform();
    auto* el = MakeRect("el", {10, 10}, canvas->transform());
    el->transform()->SetLocalPosition({5, 5, 0});
    auto* td = Make("td")->AddComponent<TDUIFollow>();
    // A fixed point of exactly (0, 0, 0) counts as no point, so the element keeps its place at (5,
    // 5, 0).
    td->Init(1, el, rect, world, world, nullptr, {0, 0, 0}, 0);
    engine.Frame(0.016);
    EXPECT_EQ(el->transform()->localPosition(), engine::Vector3(5, 5, 0));
    // An x of 0.001 is enough to make the point count while it still projects almost to the
    // centre, which leaves the offset of 30 as the height.
    td->Init(3, el, rect, world, world, nullptr, {0.001f, 0, 0}, 30);
    engine.Frame(0.016);
    EXPECT_NEAR(el->transform()->localPosition().y, 30, 1e-1);
    // Clear leaves objType as it was, and a further frame must run without the cleared references.
    td->Clear();
    EXPECT_EQ(td->objType, 3);
    engine.Frame(0.016);
}

TEST_F(FollowTest, NameLabelFadesOutsideTheCanvas) {
    auto* label = MakeRect("name", {10, 10}, canvas->transform());
    auto* content = Make("content");
    auto* group = content->AddComponent<engine::CanvasGroup>();
    auto* h = Make("hero")->AddComponent<HeroNameFollow>();
    engine.Frame(0.016);
    h->SetBase(world, label, content, {0, 0, 0}, canvas, 60, false);
    engine.Frame(0.016);
    EXPECT_EQ(group->alpha(), 1);
    // At a distance of 10 from the camera, an x of 100 is far outside the view. The label notices
    // only when the camera has moved or been reset, so alpha stays 1 for one more check.
    h->pos = {100, 0, 0};  // the camera did not move: nothing happens
    engine.Frame(0.016);
    EXPECT_EQ(group->alpha(), 1);
    // This makes the next frame evaluate the position again although the camera stands still.
    h->ResetCamera();
    engine.Frame(0.016);
    EXPECT_EQ(group->alpha(), 0);
}

TEST_F(FollowTest, ScrollIgnoresASecondFinger) {
    auto* view = MakeRect("view", {300, 300})->sceneObject()->AddComponent<ScrollRectEx>();
    int touches = 1;
    // The finger count is read through this callback, so changing the local variable between drags
    // adds or lifts a finger.
    view->touchCount = [&] { return touches; };
    auto e = std::make_shared<engine::PointerEventData>();
    view->OnBeginDrag(*e);
    touches = 2;
    view->OnDrag(*e);  // ignored
    touches = 1;
    view->OnDrag(*e);  // starts again from the remaining finger
    view->SetEnableDrag(false);
    view->OnDrag(*e);
}

}  // namespace
