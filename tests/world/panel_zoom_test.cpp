#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "world/panel_local_point.h"
#include "world/panel_zoom.h"

using namespace engine;
using vantor::PinchZoom;
using vantor::ScaleByTwoFinger;

namespace {

// A 1080 × 1920 overlay whose "Scene/SceneForm" frame covers the screen, holding a 2000 × 3000 panel anchored at
// the frame's bottom left.
struct Panel : ::testing::Test {
    Engine engine;
    SceneObject* panel = nullptr;
    void SetUp() override {
        engine.device().screenWidth = 1080;
        engine.device().screenHeight = 1920;
        InputSystem::Install(engine);
        auto* scene = engine.scene().Create("Scene");
        scene->AddComponent<Canvas>();
        auto* form = engine.scene().Create("SceneForm", scene->transform());
        ApplyRect(*form, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        panel = engine.scene().Create("Panel", form->transform());
        ApplyRect(*panel, {{0, 0}, {0, 0}, {0, 0}, {-200, -300}, {2000, 3000}});
        engine.Frame(1.0 / 30);
    }
    RectTransform* rect() const { return panel->GetComponent<RectTransform>(); }
    float scale() const { return panel->transform()->localScale().x; }
    InputState& in() { return engine.Get<InputState>(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
    }
    // Two fingers land 200 px apart about the screen centre and spread to `to` px.
    void Pinch(float to) {
        in().InjectTouch(0, TouchPhase::Began, {440, 960});
        in().InjectTouch(1, TouchPhase::Began, {640, 960});
        Step();
        in().InjectTouch(0, TouchPhase::Moved, {540 - to / 2, 960});
        in().InjectTouch(1, TouchPhase::Moved, {540 + to / 2, 960});
        Step();
    }
    void Lift() {
        in().InjectTouch(0, TouchPhase::Ended, {0, 0});
        in().InjectTouch(1, TouchPhase::Ended, {0, 0});
        Step();
    }
    Vector2 ContentAt(Vector2 screen) const { return vantor::LocalPointOrZero(*rect(), screen, nullptr); }
};

}  // namespace

TEST_F(Panel, SpreadIsClampedByScaleByTwoFingerAndAppliedByPinchZoom) {
    panel->AddComponent<ScaleByTwoFinger>();
    Step();
    Pinch(300);
    EXPECT_FLOAT_EQ(scale(), 1);
    Lift();

    panel->GetComponent<ScaleByTwoFinger>()->SetEnableScale(false);
    panel->AddComponent<PinchZoom>();
    Step();
    Vector2 before = ContentAt({540, 960});
    Pinch(300);
    EXPECT_FLOAT_EQ(scale(), 1.5f);
    Vector2 after = ContentAt({540, 960});  // the content under the fingers' midpoint stays put
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
    Lift();

    // One finger drags the panel with the offset it was grabbed at.
    Vector2 pos = rect()->anchoredPosition();
    in().InjectTouch(0, TouchPhase::Began, {100, 100});
    Step();
    in().InjectTouch(0, TouchPhase::Moved, {130, 80});
    Step();
    EXPECT_NEAR(rect()->anchoredPosition().x, pos.x + 30, 1e-3f);
    EXPECT_NEAR(rect()->anchoredPosition().y, pos.y - 20, 1e-3f);
}

TEST_F(Panel, PinchedDownSpringsBackFrameByFrame) {
    panel->AddComponent<ScaleByTwoFinger>();
    Step();
    Pinch(120);  // asks for 0.6
    EXPECT_FLOAT_EQ(scale(), 0.6f);
    // The panel stays over the frame: x in [−(0.6 × 2000 − 1080), 0], and y, whose lower bound 120 lies above 0, at 120
    // or 0.
    EXPECT_GE(rect()->anchoredPosition().x, -120.f);
    EXPECT_LE(rect()->anchoredPosition().x, 0.f);
    Lift();  // the fingers' last frame: they lie on one pixel, nothing moves
    EXPECT_FLOAT_EQ(scale(), 0.6f);
    int frames = 0;
    while (scale() < 0.65f && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 17);
    Step();
    EXPECT_GE(scale(), 0.65f);
    EXPECT_LT(scale(), 0.66f);  // it stops there
}

TEST_F(Panel, CenterScaleKeepsTheCentreAndSpringsBackFromAbove) {
    auto* z = panel->AddComponent<ScaleByTwoFinger>();
    Step();
    Vector2 before = ContentAt({540, 960});
    z->CenterScaleTo(0.8f);
    EXPECT_FLOAT_EQ(scale(), 0.8f);
    Vector2 after = ContentAt({540, 960});
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);

    z->CenterScaleTo(1.2f);
    EXPECT_FLOAT_EQ(scale(), 1.2f);  // the scale itself is not bounded
    int frames = 0;
    while (scale() > 1 && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 37);

    z->CenterScaleTo(1.2f);
    Pinch(200);  // a pinch that begins at 1.2 is clamped at once
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST(PanelBounds, KeepOverTheFrame) {
    struct Case {
        Vector2 pos;
        float scale;
        Vector2 want;
    } cases[] = {
        {{-100, -100}, 1, {-100, -100}},  // inside the bounds
        {{50, 50}, 1, {0, 0}},            // past the upper bound
        {{-5000, -5000}, 1, {-920, -1080}},
        // Narrower than the frame: the lower bound lies above 0 and wins for a position below it; 0 otherwise.
        {{-10, -10}, 0.5f, {80, 420}},
        {{100, 500}, 0.5f, {0, 0}},
    };
    for (auto& c : cases)
        EXPECT_EQ(ScaleByTwoFinger::KeepOver(c.pos, c.scale, {2000, 3000}, {1080, 1920}), c.want)
            << c.pos.x << " at " << c.scale;
    engine::NullReader r;
    ScaleByTwoFinger::Describe(r);
    PinchZoom::Describe(r);
}
