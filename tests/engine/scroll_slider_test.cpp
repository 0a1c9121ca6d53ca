/*
 * Drives scroll views and sliders with injected mouse input and checks both their values and the
 * pixels drawn. The fixture adds a stepwise drag to a shared canvas world, and a frame is run
 * after input so that the widgets can react before anything is read. The last test takes the other
 * way in: it loads widgets from scene JSON, copies the tree, and expects the same wiring and
 * settings in both.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "canvas_world.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/slider.h"
#include "engine/core/engine.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"
#include "render_fixture.h"

using namespace engine;

namespace {

struct Widgets : test::CanvasWorld {
    // Press, moves and release each get a frame of their own, so the widget sees a movement and
    // not a jump. A drag from y 30 to y 90 passes through 45, 60, 75 and 90.
    void Drag(Vector2 from, Vector2 to) {
        in().InjectMouseButton(0, true, from);
        Step();
        for (int i = 1; i <= 4; ++i) {
            in().InjectMouseMove(from + (to - from) * (static_cast<float>(i) / 4));
            Step();
        }
        in().InjectMouseButton(0, false, to);
        Step();
    }
};

}  // namespace

// A viewport of 60 × 60 at (20, 20) over a column of three 60-high bands: red, green, yellow from the top.
TEST_F(Widgets, ScrollViewMovesItsContentAndClipsIt) {
    auto* view = Box("View", canvas, {0, 0, 1, 1}, {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {60, 60}});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    // With horizontal movement off, x must come out exactly as it was after a drag.
    scroll->horizontal = false;
    scroll->movementType = static_cast<int>(ScrollRect::MovementType::Clamped);
    // Without inertia the content does not glide on after the release, so the positions checked
    // later depend on the drag alone.
    scroll->inertia = false;
    auto* content = engine.scene().Create("Content", view->transform());
    // The content hangs from the viewport's top left corner and is 180 high against 60, which
    // leaves 120 to scroll.
    ApplyRect(*content, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {60, 180}});
    scroll->SetContent(content->GetComponent<RectTransform>());
    Color bands[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    // Each band is as wide as the content and starts 60 below the one before: 0, -60, -120 from
    // the top.
    for (int i = 0; i < 3; ++i)
        Box("Band", content->transform(), bands[i],
            {{0, 1}, {1, 1}, {0, 1}, {0, -60.f * static_cast<float>(i)}, {0, 60}});
    Step();
    EXPECT_EQ(test::PixelAt(engine, 50, 50), test::Rgb(255, 0, 0));
    // The viewport covers y from 20 to 80. Without the mask the green band, from -40 to 20, would
    // show at y 10.
    EXPECT_EQ(test::PixelAt(engine, 50, 10), test::Rgb(0, 0, 0));  // content below the viewport is clipped
    // The scale runs from 1 at the top of the content to 0 at its bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    Vector2 before = scroll->content()->anchoredPosition();
    Drag({50, 30}, {50, 90});
    float moved = scroll->content()->anchoredPosition().y - before.y;
    EXPECT_GT(moved, 30);
    EXPECT_EQ(scroll->content()->anchoredPosition().x, before.x);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step();
    // Half of the 120 hidden units is 60. The content's top then lies at 140, which puts the green
    // band exactly in the viewport.
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 60, 0.01f);
    EXPECT_EQ(test::PixelAt(engine, 50, 50), test::Rgb(0, 255, 0));

    // Clamped: a long drag stops at the last band.
    Drag({50, 25}, {50, 95});
    // The two drags ask for 140 in all, but only 60 is left to scroll, so the content has to stop
    // at 120 with the yellow band in view.
    Drag({50, 25}, {50, 95});
    Step();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 0.001f);
    EXPECT_EQ(test::PixelAt(engine, 50, 50), test::Rgb(255, 255, 0));
}

TEST_F(Widgets, SliderFollowsThePointerAndMovesItsFill) {
    auto* track = Box("Track", canvas, {0.2f, 0.2f, 0.2f, 1}, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {80, 20}});
    auto* slider = track->AddComponent<Slider>();
    auto* fill = Box("Fill", track->transform(), {1, 1, 1, 1}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    std::vector<float> heard;
    // The listener is added before the range is set, so the list also shows that the setup, which
    // leaves the value at 0, reports no change.
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
    slider->SetMinValue(0);
    slider->SetMaxValue(8);
    slider->SetWholeNumbers(true);
    // The colours for all three states are made equal, so that the track's pixels do not depend on
    // whether the pointer is over it or pressing it: 0.2 of 255 is 51.
    slider->normalColor = slider->highlightedColor = slider->pressedColor = {0.2f, 0.2f, 0.2f, 1};
    Step();
    // The track runs from x 10 to 90, so 70 is (70 - 10) / 80 = 0.75 of the way, and 0.75 of 8 is
    // 6.
    in().InjectMouseButton(0, true, {70, 20});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 6);
    // Here 20 / 80 is a quarter, so the value is 2 and the fill ends at x 30, between the two
    // pixels read below. The release at the same point reports nothing further.
    in().InjectMouseMove({30, 20});
    Step();
    in().InjectMouseButton(0, false, {30, 20});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_EQ(heard, (std::vector<float>{6, 2}));
    EXPECT_EQ(test::PixelAt(engine, 25, 20), test::Rgb(255, 255, 255));  // filled to a quarter
    EXPECT_EQ(test::PixelAt(engine, 40, 20), test::Rgb(51, 51, 51));
    // A value set from code is held within the range too.
    slider->SetValue(100);
    EXPECT_FLOAT_EQ(slider->value(), 8);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

// An authored form keeps its widgets' wiring and settings through a scene file and through a copy of its tree.
TEST_F(Widgets, WidgetReferencesAndSettingsAreStored) {
    auto roots = ReadSceneObjects(engine, Json::parse(R"({ "objects": [
      { "name": "Form", "rect": {}, "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Ok", "rect": {}, "components": [
            { "type": "Button", "interactable": false, "targetGraphic": { "object": "Form/Ok/Face" } } ],
          "children": [ { "name": "Face", "rect": {}, "components": [ { "type": "Image" } ] } ] },
        { "name": "Mute", "rect": {}, "components": [
            { "type": "Toggle", "isOn": false, "graphic": { "object": "Form/Mute/Check" } } ],
          "children": [ { "name": "Check", "rect": {}, "components": [ { "type": "Image" } ] } ] },
        { "name": "Volume", "rect": {}, "components": [
            { "type": "Slider", "minValue": 0, "maxValue": 4, "wholeNumbers": true, "value": 9,
              "direction": 2, "fillRect": { "object": "Form/Volume/Fill" },
              "handleRect": { "object": "Form/Volume/Knob" } } ],
          "children": [ { "name": "Fill", "rect": {} }, { "name": "Knob", "rect": {} } ] },
        { "name": "List", "rect": {}, "components": [
            { "type": "ScrollRect", "content": { "object": "Form/List/View/Rows" },
              "viewport": { "object": "Form/List/View" } } ],
          "children": [ { "name": "View", "rect": {}, "children": [ { "name": "Rows", "rect": {} } ] } ] } ] } ] })"),
                                  "Scenes/Form.json");
    ASSERT_EQ(roots.size(), 1u);
    // Both trees exist before the first check. Since the expected widgets are looked up from the
    // form at hand, the copy passes only if its references lead to its own children.
    for (SceneObject* form : {roots[0], Instantiate(*roots[0])}) {
        auto* t = form->transform();
        // Find takes paths from below the form, while the references in the file start with the
        // form's own name. Fill, Knob, View and Rows list no components; their rect member is what
        // gives them a RectTransform.
        auto at = [&](const char* path) { return t->Find(path)->sceneObject()->GetComponent<RectTransform>(); };
        auto* ok = t->Find("Ok")->sceneObject()->GetComponent<Button>();
        EXPECT_FALSE(ok->interactable());
        EXPECT_EQ(ok->targetGraphic(), t->Find("Ok/Face")->sceneObject()->GetComponent<Image>());

        auto* mute = t->Find("Mute")->sceneObject()->GetComponent<Toggle>();
        EXPECT_FALSE(mute->isOn());
        // Must hold before the next line reads through the pointer.
        ASSERT_EQ(mute->graphic(), t->Find("Mute/Check")->sceneObject()->GetComponent<Image>());
        EXPECT_FALSE(mute->graphic()->enabled());  // the mark shows the stored state

        auto* volume = t->Find("Volume")->sceneObject()->GetComponent<Slider>();
        EXPECT_FLOAT_EQ(volume->value(), 4);  // brought within the stored range
        EXPECT_EQ(volume->direction(), static_cast<int>(Slider::Direction::BottomToTop));
        EXPECT_EQ(volume->fillRect(), at("Volume/Fill"));
        EXPECT_EQ(volume->handleRect(), at("Volume/Knob"));
        EXPECT_EQ(volume->handleRect()->anchorMin(), Vector2(0, 1));  // at the top: the full value, bottom to top

        auto* list = t->Find("List")->sceneObject()->GetComponent<ScrollRect>();
        EXPECT_EQ(list->viewport(), at("List/View"));
        EXPECT_EQ(list->content(), at("List/View/Rows"));
    }
}
