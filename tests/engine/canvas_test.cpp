/*
 * Checks the canvas layer from bare rectangle arithmetic up to finished pixels. The first tests
 * call layout functions directly, or build or load a scene and inspect its components without a
 * display. The CanvasPixels fixture adds a headless 100 × 100 display; its tests build or load a
 * scene, run Frame(), and then read pixels, raycast hits, draw counters or recorded corners.
 */
#include <gtest/gtest.h>

#include <array>

#include <nlohmann/json.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "engine/platform/display.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"
#include "render_fixture.h"

using namespace engine;

// The size is the anchor span times the parent's size, plus the size delta, and `local` lays that
// size around the pivot: 100 - 10 = 90 wide with pivot 0.5 starts at -45. The anchor point lies
// between the two anchors at the pivot's fraction, so in the last case x spans -50 to 50 and pivot
// 1 picks 50.
TEST(RectMath, SizeAnchorsAndPivot) {
    Rect parent{-50, -50, 100, 100};
    struct Case {
        RectData d;
        Rect local;
        Vector2 anchor;
    } cases[] = {
        {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {20, 10}}, {-10, -5, 20, 10}, {0, 0}},
        {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-10, 0}}, {-45, -50, 90, 100}, {0, 0}},
        {{{0, 0}, {0, 0}, {0, 1}, {}, {30, 40}}, {0, -40, 30, 40}, {-50, -50}},
        {{{0, 0}, {1, 0}, {1, 0}, {}, {0, 20}}, {-100, 0, 100, 20}, {50, -50}},
    };
    for (auto& c : cases) {
        auto p = PlaceRect(parent, c.d);
        EXPECT_EQ(p.local, c.local);
        EXPECT_EQ(p.anchorPoint, c.anchor);
    }
}

// The width ratio is 1600 / 800 = 2 and the height ratio 600 / 600 = 1. Weight 0 takes the width,
// 1 the height, and 0.5 gives the square root of 2 · 1, about 1.414, where a plain average would
// give 1.5.
TEST(RectMath, ScalerBlendsRatiosGeometrically) {
    EXPECT_FLOAT_EQ(ScaleForScreen({1600, 600}, {800, 600}, 0), 2);
    EXPECT_FLOAT_EQ(ScaleForScreen({1600, 600}, {800, 600}, 1), 1);
    EXPECT_NEAR(ScaleForScreen({1600, 600}, {800, 600}, 0.5f), std::sqrt(2.f), 1e-5f);
}

TEST(RectTransformTest, AnchoredPositionFollowsTransformAndHandlesStay) {
    Engine engine;
    auto* root = engine.scene().Create("Root");
    root->AddComponent<Canvas>();
    auto* child = engine.scene().Create("Child", root->transform());
    // Taken before ApplyRect to show that adding a rectangle leaves the object's Transform in
    // place, so pointers held earlier stay good.
    Transform* before = child->transform();
    ApplyRect(*child, {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10}});
    EXPECT_EQ(child->transform(), before);
    auto* rt = child->GetComponent<RectTransform>();
    root->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    // The root is now 200 × 100 around its centre, so its top right corner is (100, 50) and the
    // offset puts the child's pivot at (95, 45).
    rt->SetAnchoredPosition({-5, -5});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-5, -5));
    EXPECT_EQ(Vector2(child->transform()->localPosition()), Vector2(95, 45));
    // Now the other direction: a move through the Transform changes the anchored position to (0,
    // 0) - (100, 50).
    child->transform()->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-100, -50));
}

TEST(RectTransformTest, CopiesKeepTheirRectanglesAndFollowTheirNewParent) {
    Engine engine;
    auto* form = engine.scene().Create("Form");
    ApplyRect(*form, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200}});
    auto* bar = engine.scene().Create("Bar", form->transform());
    // Stretched along the top edge: 400 - 20 = 380 wide, 40 high, with its pivot 10 below the top.
    RectData barRect{{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 40}};
    ApplyRect(*bar, barRect);
    auto* moved = engine.scene().Create("Moved", form->transform());
    ApplyRect(*moved, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    moved->transform()->SetLocalPosition({30, 40, 0});  // moved by hand: the copy keeps that place too

    auto* wide = engine.scene().Create("Wide");
    ApplyRect(*wide, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {800, 200}});
    // The form's two anchors coincide, so its copy stays 400 × 200 under the 800 wide parent; that
    // is why the bar's rect can equal the source's below.
    auto* copy = Instantiate(*form, wide->transform(), false);
    auto* src = bar->GetComponent<RectTransform>();
    auto* dst = copy->transform()->Find("Bar")->sceneObject()->GetComponent<RectTransform>();
    ASSERT_NE(dst, nullptr);
    EXPECT_EQ(dst->anchorMin(), src->anchorMin());
    EXPECT_EQ(dst->anchorMax(), src->anchorMax());
    EXPECT_EQ(dst->pivot(), src->pivot());
    EXPECT_EQ(dst->sizeDelta(), src->sizeDelta());
    EXPECT_EQ(dst->anchoredPosition(), src->anchoredPosition());
    EXPECT_EQ(dst->offsetMin(), src->offsetMin());
    EXPECT_EQ(dst->offsetMax(), src->offsetMax());
    EXPECT_EQ(dst->rect(), src->rect());
    // Anchored at the form's centre, (200, 100), the local place (30, 40) reads as (-170, -60).
    auto* movedCopy = copy->transform()->Find("Moved")->sceneObject()->GetComponent<RectTransform>();
    EXPECT_EQ(movedCopy->anchoredPosition(), moved->GetComponent<RectTransform>()->anchoredPosition());

    // Stretched across a wider form, the copy's bar grows with it and stays at the top.
    copy->GetComponent<RectTransform>()->SetSizeDelta({800, 300});
    // No frame runs in this test, so the layout is asked for directly. The width is 800 - 20 =
    // 780, and the pivot lands at x = 800 / 2 and y = 300 - 10.
    dst->Relayout();
    EXPECT_EQ(dst->rect().width, 780);
    EXPECT_EQ(Vector2(dst->transform()->localPosition()), Vector2(400, 290));
}

TEST(CanvasCamera, ScenesStoreItAndCopiesTakeTheirOwn) {
    Engine engine;
    engine.logger().SetEcho(false);
    // Shown names Eye before Eye appears in the text, so the reference must be bound after both
    // objects exist. Hud names its own parent, which puts the camera inside the tree copied below.
    auto roots = ReadSceneObjects(engine, Json::parse(R"({ "objects": [
      { "name": "Shown", "components": [ { "type": "Canvas", "renderMode": 1, "worldCamera": { "object": "Eye" } } ] },
      { "name": "Eye", "components": [ { "type": "Camera" } ] },
      { "name": "Rig", "components": [ { "type": "Camera" } ], "children": [
        { "name": "Hud", "components": [ { "type": "Canvas", "renderMode": 1, "worldCamera": { "object": "Rig" } } ] }
      ] } ] })"),
                                  "Scenes/Test.json");
    ASSERT_EQ(roots.size(), 3u);
    auto* eye = roots[1]->GetComponent<Camera>();
    auto* shown = roots[0]->GetComponent<Canvas>();
    EXPECT_EQ(shown->worldCamera(), eye);
    EXPECT_EQ(shown->ViewCamera(), eye);

    auto* copy = Instantiate(*roots[0]);
    EXPECT_EQ(copy->GetComponent<Canvas>()->worldCamera(), eye);  // outside the copied tree: the same camera
    auto* rig = Instantiate(*roots[2]);
    auto* hud = rig->transform()->Find("Hud")->sceneObject()->GetComponent<Canvas>();
    EXPECT_EQ(hud->worldCamera(), rig->GetComponent<Camera>());  // inside it: the copy's own camera
}

// Members are destroyed in reverse order, so the display goes before the engine it was opened on.
// The images share one white sprite, which lets them batch, and a tint on white shows as the exact
// colour.
struct CanvasPixels : ::testing::Test {
    Engine engine;
    std::unique_ptr<Display> display;
    std::shared_ptr<Sprite> white = Sprite::FromTexture(Texture2D::Solid({1, 1, 1, 1}));
    void SetUp() override {
        display = Display::Open(engine, {.headless = true, .width = 100, .height = 100});
        ASSERT_TRUE(display);
    }
    Canvas* MakeCanvas(int order) {
        auto* o = engine.scene().Create("Canvas");
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // Anchors and pivot all sit at (0, 0), so `r` is measured from the parent's lower left corner
    // with y upwards. For a nested image that means its parent image, not the screen.
    Image* MakeImage(Transform* parent, Color color, Rect r) {
        auto* o = engine.scene().Create("Image", parent);
        auto* img = o->AddComponent<Image>();
        img->SetSprite(white);
        img->SetColor(color);
        ApplyRect(*o, {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}});
        return img;
    }
    void Frame() { engine.Frame(1 / 60.0); }
};

TEST_F(CanvasPixels, OrderAcrossCanvasesAndWithinHierarchy) {
    auto* top = MakeCanvas(5);
    auto* bottom = MakeCanvas(1);  // made later, but sorts lower
    MakeImage(top->transform(), {1, 0, 0, 1}, {0, 0, 50, 50});
    MakeImage(bottom->transform(), {0, 0, 1, 1}, {0, 0, 100, 100});
    auto* a = MakeImage(bottom->transform(), {0, 1, 0, 1}, {60, 60, 30, 30});
    MakeImage(a->transform(), {1, 1, 0, 1}, {0, 0, 10, 10});  // a child draws over its parent
    Frame();
    EXPECT_EQ(test::PixelAt(engine, 10, 10), test::Rgb(255, 0, 0));
    EXPECT_EQ(test::PixelAt(engine, 80, 20), test::Rgb(0, 0, 255));
    EXPECT_EQ(test::PixelAt(engine, 80, 80), test::Rgb(0, 255, 0));
    EXPECT_EQ(test::PixelAt(engine, 65, 65), test::Rgb(255, 255, 0));
    // Topmost first.
    auto hits = CanvasSystem::Of(engine).Raycast({65, 65});
    // Yellow child, green parent, blue backdrop. Red ends at 50, so it isn't under the point.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].sceneObject->name(), "Image");
    EXPECT_EQ(hits[1].sceneObject.Get(), a->sceneObject());
}

TEST_F(CanvasPixels, MaskClipsChildren) {
    auto* c = MakeCanvas(0);
    auto* maskImg = MakeImage(c->transform(), {0, 0, 1, 1}, {20, 20, 40, 40});
    maskImg->sceneObject()->AddComponent<RectMask2D>();
    // Offset by -20 from the mask's corner at 20, this image would cover the screen from 0 to 100;
    // the mask leaves the part from 20 to 60.
    MakeImage(maskImg->transform(), {1, 0, 0, 1}, {-20, -20, 100, 100});
    Frame();
    EXPECT_EQ(test::PixelAt(engine, 30, 30), test::Rgb(255, 0, 0));
    EXPECT_EQ(test::PixelAt(engine, 70, 70), test::Rgb(0, 0, 0));
    EXPECT_EQ(test::PixelAt(engine, 10, 10), test::Rgb(0, 0, 0));
    // Clipping applies to hits too: the red rectangle contains (70, 70), yet nothing is reported
    // there.
    auto hits = CanvasSystem::Of(engine).Raycast({70, 70});
    EXPECT_TRUE(hits.empty());
}

// The thousand-image figures are budgets in the bench; this holds the behaviour behind them.
TEST_F(CanvasPixels, ImagesOfOneTextureBatchAndIdleFramesRebuildNothing) {
    auto* c = MakeCanvas(0);
    std::vector<Image*> images;
    for (int i = 0; i < 10; ++i)
        images.push_back(MakeImage(c->transform(), {1, 1, 1, 1}, {static_cast<float>(i * 10), 0, 5, 5}));
    Frame();
    auto& dev = engine.Get<GraphicsDevice>();
    // Images with the same texture go out in one draw call, though each of the ten builds its own
    // mesh the first time.
    EXPECT_EQ(dev.lastFrame().drawCalls, 1);
    EXPECT_EQ(dev.lastFrame().meshBuilds, 10);
    Frame();
    EXPECT_EQ(dev.lastFrame().meshBuilds, 0);
    EXPECT_EQ(dev.lastFrame().uploads, 0);
    images[5]->SetColor({1, 0, 0, 1});
    Frame();
    EXPECT_EQ(dev.lastFrame().meshBuilds, 1);
    // Image 5 starts at 5 · 10 and covers x from 50 to 55. Its neighbour covers 40 to 45 and must
    // stay white.
    EXPECT_EQ(test::PixelAt(engine, 52, 2), test::Rgb(255, 0, 0));
    EXPECT_EQ(test::PixelAt(engine, 42, 2), test::Rgb(255, 255, 255));
}

TEST_F(CanvasPixels, FilledAndSlicedImages) {
    auto* c = MakeCanvas(0);
    auto* img = MakeImage(c->transform(), {1, 1, 1, 1}, {0, 0, 100, 100});
    img->SetType(static_cast<int>(ImageType::Filled));
    img->SetFillMethod(static_cast<int>(FillMethod::Horizontal));
    // A quarter of the 100 wide image ends at x = 25, between the two pixels read below.
    img->SetFillAmount(0.25f);
    Frame();
    EXPECT_EQ(test::PixelAt(engine, 10, 50), test::Rgb(255, 255, 255));
    EXPECT_EQ(test::PixelAt(engine, 40, 50), test::Rgb(0, 0, 0));
    img->SetFillMethod(static_cast<int>(FillMethod::Radial360));
    img->SetFillAmount(0.5f);  // clockwise from the top: the right half
    Frame();
    EXPECT_EQ(test::PixelAt(engine, 75, 50), test::Rgb(255, 255, 255));
    EXPECT_EQ(test::PixelAt(engine, 25, 50), test::Rgb(0, 0, 0));
}

namespace {

/// Reads a rectangle's world corners as a script would, in its Awake and its Start.
class CornerProbe : public Component {
    VANTOR_CLASS(CornerProbe, Component, "Test.CornerProbe")

  public:
    // Filled from the "target" key of the scene text. Awake follows it without a check, so it must
    // be bound by then.
    Ref<RectTransform> target;
    // Zeros until the steps run, so a step that never came fails the corner checks as well.
    std::array<Vector3, 4> inAwake{}, inStart{};
    void Awake() override { inAwake = target->GetWorldCorners(); }
    void Start() override { inStart = target->GetWorldCorners(); }
};
template <class C>
void CornerProbe::Describe(C& c) {
    c.Field("target", &CornerProbe::target);
}

}  // namespace

// A loaded scene's canvases are laid out before its components' first steps: a badge in the top right corner of
// a scaled canvas is there in Awake and Start, for a component below the canvas and for one in a later root.
TEST_F(CanvasPixels, LoadedCanvasesAreLaidOutBeforeTheirScenesFirstSteps) {
    // The scene text names this component by its type, so the class is registered before the text
    // is read.
    engine.classes().Add<CornerProbe>();
    auto roots = ReadSceneObjects(engine, Json::parse(R"({ "objects": [
      { "name": "Hud", "components": [ { "type": "Canvas" },
          { "type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [200, 200] } ],
        "children": [
          { "name": "Badge", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                       "sizeDelta": [40, 20] },
            "components": [ { "type": "CornerProbe", "target": { "object": "Hud/Badge" } } ] } ] },
      { "name": "Probe", "components": [ { "type": "CornerProbe", "target": { "object": "Hud/Badge" } } ] } ] })"),
                                  "Scenes/Test.json");
    ASSERT_EQ(roots.size(), 2u);
    Frame();
    for (auto* probe : {roots[0]->transform()->Find("Badge")->sceneObject()->GetComponent<CornerProbe>(),
                        roots[1]->GetComponent<CornerProbe>()}) {
        for (auto& corners : {probe->inAwake, probe->inStart}) {
            // The 100 pixel screen over the 200 unit reference gives a scale of 0.5, so the 40 ×
            // 20 badge covers 20 × 10 pixels. Corner 0 is the lower left, (100 - 20, 100 - 10),
            // and corner 2 the upper right.
            EXPECT_TRUE(ApproxEqual(corners[0], Vector3(80, 90, 0))) << corners[0].x << ", " << corners[0].y;
            EXPECT_TRUE(ApproxEqual(corners[2], Vector3(100, 100, 0))) << corners[2].x << ", " << corners[2].y;
        }
    }
}
