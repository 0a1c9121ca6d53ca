/*
 * Drives a guide overlay through a running engine, frame by frame, and checks the hole it cuts in
 * its covers and what becomes of presses on it. The fixture builds the scene and runs one frame,
 * so the covers have their materials when a test begins. A test then focuses on the target, steps
 * frames until the hole has shrunk, and reads the result back from the material's values. Taps are
 * injected as touches and go through the event system, while some tests call the pointer handler
 * directly with a screen position. The smoothing function is tested by itself, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tilemap.h"
#include "script/machine.h"
#include "script/register.h"
#include "ui/guide_cover_shaders.h"
#include "ui/guide_helper.h"
#include "ui/guide_register.h"
#include "world/tile_debug.h"
#include "world/tilemap_config.h"

using namespace engine;
using vantor::UIGuideHelper;

namespace {

// The anchors lie on the parent's opposite corners and the size delta is zero, so the rect takes
// its parent's full size, here 1080 × 1920.
const RectData kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// A 1080 × 1920 overlay: Root (canvas) holds Beneath (a button), Target (200 × 80, centred) and GuideCanvas (a
// nested canvas stretched over Root) with Guide and its two covers, all stretched and drawn last.
struct Guide : ::testing::Test {
    Engine engine;
    SceneObject *root = nullptr, *guideCanvas = nullptr, *guideObject = nullptr, *target = nullptr, *beneath = nullptr;
    UIGuideHelper* guide = nullptr;
    int beneathClicks = 0, targetClicks = 0;

    void SetUp() override {
        engine.device().screenWidth = 1080;
        engine.device().screenHeight = 1920;
        EventSystem::Install(engine);
        root = engine.scene().Create("Root");
        root->AddComponent<Canvas>();
        beneath = Make("Beneath", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
        beneath->AddComponent<Button>()->onClick.Add([this] { ++beneathClicks; });
        target = Make("Target", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}});
        guideCanvas = engine.scene().Create("GuideCanvas", root->transform());
        ApplyRect(*guideCanvas, kStretch);
        guideCanvas->AddComponent<Canvas>();
        guideObject = Make("Guide", guideCanvas, kStretch);
        // Fully transparent, so the guide's own image darkens nothing, while the object still lies
        // under the pointer and receives taps.
        guideObject->GetComponent<Image>()->SetColor({0, 0, 0, 0});
        guide = guideObject->AddComponent<UIGuideHelper>();
        guide->SetRectCoverImage(Make("RectCover", guideObject, kStretch)->GetComponent<Image>());
        guide->SetCircleCoverImage(Make("CircleCover", guideObject, kStretch)->GetComponent<Image>());
        // The covers get their shaders in this first frame. Without it rectMat and circleMat would
        // have nothing useful to return.
        Step();
    }
    SceneObject* Make(const std::string& name, SceneObject* parent, const RectData& r) {
        auto* o = engine.scene().Create(name, parent->transform());
        ApplyRect(*o, r);
        o->AddComponent<Image>();
        return o;
    }
    // Frames last a fixed 1/30 s, so the number of steps a test takes decides how far the hole has
    // shrunk.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
    }
    // A borrowed pointer, fetched anew on each call, so it follows a change of cover image or
    // material. Keep it no longer than the image keeps its material.
    Material* rectMat() const { return guide->rectCoverImage()->material().get(); }
    Material* circleMat() const { return guide->circleCoverImage()->material().get(); }
    InputState& in() { return engine.Get<InputState>(); }
    // Began and Ended each get a frame of their own, so the event system sees a press and then a
    // release at the same point, which makes a click. Positions are screen pixels, with {540, 960}
    // the middle.
    void Tap(Vector2 p) {
        in().InjectTouch(0, TouchPhase::Began, p);
        Step();
        in().InjectTouch(0, TouchPhase::Ended, p);
        Step();
    }
};

}  // namespace

TEST_F(Guide, RectangleHoleStartsOverTheCanvasAndSettlesOnTheTarget) {
    EXPECT_EQ(rectMat()->shader()->name(), vantor::kGuideRectCoverShader);  // covers get their shaders at start
    EXPECT_EQ(circleMat()->shader()->name(), vantor::kGuideCircleCoverShader);
    guide->FocusOnRect(target->GetComponent<RectTransform>(), true);
    // The distance from the canvas centre to a corner, about 1101.5. A hole of that half size
    // leaves the whole canvas open at the start.
    float half = std::hypot(540.f, 960.f);
    EXPECT_NEAR(rectMat()->GetFloat("_SliderX"), half, 0.5f);
    EXPECT_NEAR(rectMat()->GetFloat("_SliderY"), half, 0.5f);
    EXPECT_EQ(guide->GetTargetPos(), Vector3(0, 0, 0));
    // Three frames are enough to settle: the half sizes end at 200 / 2 = 100 and 80 / 2 = 40.
    Step(3);
    EXPECT_NEAR(rectMat()->GetFloat("_SliderX"), 100, 1e-3f);
    EXPECT_NEAR(rectMat()->GetFloat("_SliderY"), 40, 1e-3f);
    Vector4 c = rectMat()->GetVector("_Center");
    EXPECT_NEAR(c.x, 0, 1e-3f);
    EXPECT_NEAR(c.y, 0, 1e-3f);
    EXPECT_EQ(rectMat()->GetVector("_CanvasFrame"), Vector4(540, 960, 1, 1));
    // What the shader shows there: the target's middle is open, the canvas outside it covered.
    EXPECT_EQ(vantor::GuideRectCoverAt(0, 0, c.x, c.y, 100, 40), 0);
    EXPECT_EQ(vantor::GuideRectCoverAt(0, 60, c.x, c.y, 100, 40), 1);
    // The canvas point (0, 0) is the screen point (540, 960). The z of 123 does not spoil the
    // match, so x and y decide it.
    EXPECT_TRUE(guide->IsNeedRefreshPosEquals({540, 960, 123}));

    // A guide parent anchored at a top of 0.96 inside its 1920-high parent moves the hole 38.4 units down.
    guideCanvas->GetComponent<RectTransform>()->SetAnchorMax({1, 0.96f});
    Step();
    guide->FocusOn(target->GetComponent<RectTransform>());
    // Lowering the top anchor takes (1 - 0.96) × 1920 = 76.8 units off the parent's height, and
    // its centre sinks by half of that, 38.4.
    EXPECT_NEAR(rectMat()->GetVector("_Center").y, guide->GetTargetPos().y - 38.4f, 1e-3f);
}

TEST_F(Guide, CircleHoleAndClearing) {
    target->GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    Step();
    guide->FocusOnCircle(target->GetComponent<RectTransform>(), true);
    EXPECT_NEAR(circleMat()->GetFloat("_Slider"), std::hypot(540.f, 960.f), 0.5f);
    Step(3);
    // The circle goes through the corners of the 100 × 100 target: its radius is hypot(50, 50) =
    // 70.71.
    EXPECT_NEAR(circleMat()->GetFloat("_Slider"), 70.71f, 0.01f);
    // (0, 60) is 60 from the centre and open. (60, 60) is 84.9 away and covered, though a square
    // hole of the same half size would show it.
    EXPECT_EQ(vantor::GuideCircleCoverAt(0, 60, 0, 0, 70.71f), 0);
    EXPECT_EQ(vantor::GuideCircleCoverAt(60, 60, 0, 0, 70.71f), 1);

    guide->ClearFocus();
    Step();
    EXPECT_FLOAT_EQ(rectMat()->GetFloat("_SliderX"), 0.1f);
    EXPECT_EQ(guide->NeedRefreshPos(), UIGuideHelper::kNoPosition);
    // ClearFocus closes the rectangle and forgets the position but keeps the target.
    // ClearFocus_Old, below, drops the target too.
    EXPECT_EQ(guide->GetTarget(), target);
    EXPECT_NEAR(circleMat()->GetFloat("_Slider"), 70.71f, 0.01f);  // the circle keeps its hole
    PointerEventData e;
    e.position = {540, 960};
    // The point is the middle of a target that is still set, yet after the clearing it no longer
    // counts as a click area.
    EXPECT_FALSE(guide->CheckClickArea(&e));
    guide->ClearFocus_Old();
    EXPECT_EQ(guide->GetTarget(), nullptr);
}

TEST_F(Guide, FocusWithoutItsPiecesFails) {
    EXPECT_THROW(guide->FocusOn(nullptr), std::runtime_error);
    guide->SetCircleCoverImage(nullptr);
    // The target is valid here, so the missing cover image alone causes the exception.
    EXPECT_THROW(guide->FocusOnCircle(target->GetComponent<RectTransform>(), true), std::runtime_error);
}

TEST_F(Guide, TapsFromTheScriptsInsideAndOutside) {
    script::RegisterScriptClasses(engine.classes());
    // Both registrations come before InstallClasses, which passes the class table to the machine.
    // The script finds UIGuideHelper and Engine.RectTransform through it.
    vantor::RegisterGuideClasses(engine.classes());
    script::Machine m(engine);
    m.InstallClasses(engine.classes());
    ASSERT_TRUE(m.DoString(R"(
        taps = ""
        local g = Engine.SceneObject.Find("Root/GuideCanvas/Guide"):GetComponent(UIGuideHelper)
        g:SetClickCallback(function(inside) taps = taps .. tostring(inside) .. " " end)
        g:FocusOnRect(Engine.SceneObject.Find("Root/Target"):GetComponent(Engine.RectTransform), true)
        speed = g.Speed
    )"));
    Step(3);
    auto taps = [&] {
        lua_State* L = m.state();
        lua_getglobal(L, "taps");
        // The text belongs to Lua, so it is copied before the pop. The pop also takes back the
        // value that lua_getglobal pushed, leaving the stack as it was.
        std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return out;
    };

    // Inside: the callback hears true and the click reaches the target first; the target has no click handler,
    // so the topmost other object beneath with one (Beneath) takes it. The guide's own object lies under the
    // pointer too, and the click never comes back to it.
    Tap({540, 960});
    EXPECT_EQ(taps(), "true ");
    EXPECT_EQ(beneathClicks, 1);

    target->AddComponent<Button>()->onClick.Add([this] { ++targetClicks; });
    Tap({540, 960});
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(beneathClicks, 1);  // the target handled it

    // 150 from the centre is beyond the target's half width of 100 but within Beneath's 200.
    Tap({540 + 150, 960});  // outside the target, inside Beneath: nothing passes through
    EXPECT_EQ(taps(), "true true false ");
    EXPECT_EQ(beneathClicks, 1);

    // With clicking off, even a tap in the middle of the target reaches neither the callback nor
    // the target's button.
    guide->SetIsCanClick(false);
    Tap({540, 960});
    EXPECT_EQ(taps(), "true true false ");
    EXPECT_EQ(targetClicks, 1);
}

TEST_F(Guide, PressForTheMapLetsTheMapTakeItOnlyWhenThereIsOne) {
    guide->FocusOnRect(target->GetComponent<RectTransform>(), false);
    Step(2);
    PointerEventData e;
    e.position = {540, 960};
    guide->OnPointerDown(e);  // no live map: the press ends here, without failing

    auto* mapRoot = engine.scene().Create("Map");
    auto* config = mapRoot->AddComponent<vantor::TilemapConfig>();
    auto* gridObject = engine.scene().Create("Grid", mapRoot->transform());
    auto* grid = gridObject->AddComponent<Grid>();
    auto* layer = engine.scene().Create("Layer", gridObject->transform());
    layer->AddComponent<Tilemap>();
    auto* debug = layer->AddComponent<vantor::TileDebug>();
    // The config is handed the grid alone. The TileDebug whose flag is checked sits on a layer
    // beneath that grid.
    config->Set_tileMap(grid);
    Step();
    ASSERT_EQ(vantor::TilemapConfig::Instance(), config);
    e.position = {540 + 150, 960};
    guide->OnPointerDown(e);  // outside: nothing
    EXPECT_FALSE(debug->isUICanOver());
    e.position = {540, 960};
    guide->OnPointerDown(e);
    EXPECT_TRUE(debug->isUICanOver());
}

TEST(GuideSmoothing, ReachesItsTargetAndStopsThere) {
    float v = 0, x = 1101;
    // The velocity v is carried from step to step. From 1101, about the overlay's half diagonal, a
    // smooth time far shorter than the step lands exactly on 100, with no overshoot left.
    for (int i = 0; i < 3; ++i) x = vantor::SmoothDamp(x, 100, v, 0.001f, 1.f / 30);
    EXPECT_FLOAT_EQ(x, 100);
    v = 0;
    // A smooth time of 1 against a step of 0.1 moves only part of the way, so the result lies
    // strictly between start and target.
    float y = vantor::SmoothDamp(0, 10, v, 1, 0.1f);
    EXPECT_GT(y, 0);
    EXPECT_LT(y, 10);
    EXPECT_TRUE(vantor::Approximately(1, 1 + 1e-8f));
    EXPECT_FALSE(vantor::Approximately(1, 1.001f));
    engine::NullReader r;
    UIGuideHelper::Describe(r);
}
