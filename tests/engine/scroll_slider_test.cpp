#include <gtest/gtest.h>

#include "canvas_world.h"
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
#include "engine/scene/transform.h"
#include "render_fixture.h"

using namespace engine;

namespace {

struct Widgets : test::CanvasWorld {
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
    scroll->horizontal = false;
    scroll->movementType = static_cast<int>(ScrollRect::MovementType::Clamped);
    scroll->inertia = false;
    auto* content = engine.scene().Create("Content", view->transform());
    ApplyRect(*content, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {60, 180}});
    scroll->SetContent(content->GetComponent<RectTransform>());
    Color bands[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    for (int i = 0; i < 3; ++i)
        Box("Band", content->transform(), bands[i],
            {{0, 1}, {1, 1}, {0, 1}, {0, -60.f * static_cast<float>(i)}, {0, 60}});
    Step();
    EXPECT_EQ(test::PixelAt(engine, 50, 50), test::Rgb(255, 0, 0));
    EXPECT_EQ(test::PixelAt(engine, 50, 10), test::Rgb(0, 0, 0));  // content below the viewport is clipped
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    Vector2 before = scroll->content()->anchoredPosition();
    Drag({50, 30}, {50, 90});
    float moved = scroll->content()->anchoredPosition().y - before.y;
    EXPECT_GT(moved, 30);
    EXPECT_EQ(scroll->content()->anchoredPosition().x, before.x);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step();
    EXPECT_NEAR(scroll->content()->anchoredPosition().y, 60, 0.01f);
    EXPECT_EQ(test::PixelAt(engine, 50, 50), test::Rgb(0, 255, 0));

    // Clamped: a long drag stops at the last band.
    Drag({50, 25}, {50, 95});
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
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
    slider->SetMinValue(0);
    slider->SetMaxValue(8);
    slider->SetWholeNumbers(true);
    slider->normalColor = slider->highlightedColor = slider->pressedColor = {0.2f, 0.2f, 0.2f, 1};
    Step();
    in().InjectMouseButton(0, true, {70, 20});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 6);
    in().InjectMouseMove({30, 20});
    Step();
    in().InjectMouseButton(0, false, {30, 20});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_EQ(heard, (std::vector<float>{6, 2}));
    EXPECT_EQ(test::PixelAt(engine, 25, 20), test::Rgb(255, 255, 255));  // filled to a quarter
    EXPECT_EQ(test::PixelAt(engine, 40, 20), test::Rgb(51, 51, 51));
    slider->SetValue(100);
    EXPECT_FLOAT_EQ(slider->value(), 8);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}
