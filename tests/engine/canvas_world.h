/*
 * SetUp opens the display, installs the event system and makes the canvas, whose transform it
 * keeps as a parent for widgets. A test adds images with Box(), reaches the engine's input state
 * through in(), and advances one frame of 16 ms with Step().
 */
#pragma once
// A headless 100 × 100 screen with an event system and one overlay canvas, for tests that press, drag and type
// on interface widgets.
#include <memory>

#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace test {

struct CanvasWorld : ::testing::Test {
    engine::Engine engine;
    std::unique_ptr<engine::Display> display;
    // Null until SetUp has run; the scene owns the object behind it.
    engine::Transform* canvas = nullptr;
    // White, so that the colour given to Box() is what shows on the screen.
    std::shared_ptr<engine::Sprite> white = engine::Sprite::FromTexture(engine::Texture2D::Solid({1, 1, 1, 1}));

    void SetUp() override {
        engine.logger().SetEcho(false);
        display = engine::Display::Open(engine, {.headless = true, .width = 100, .height = 100});
        ASSERT_TRUE(display);
        engine::EventSystem::Install(engine);
        auto* c = engine.scene().Create("Canvas");
        c->AddComponent<engine::Canvas>();
        canvas = c->transform();
    }
    /// A plain image of one colour under `parent`.
    engine::SceneObject* Box(const char* name, engine::Transform* parent, engine::Color color,
                             const engine::RectData& d) {
        // The image goes on before the rectangle is applied, and the object is returned so that a
        // test can add a widget to it.
        auto* o = engine.scene().Create(name, parent);
        auto* img = o->AddComponent<engine::Image>();
        img->SetSprite(white);
        img->SetColor(color);
        engine::ApplyRect(*o, d);
        return o;
    }
    engine::InputState& in() { return engine.Get<engine::InputState>(); }
    void Step() { engine.Frame(0.016); }
};

}  // namespace test
