/*
 * Runs one frame on a headless 64 × 32 display with a camera that clears to red, then reads a
 * pixel back. The display is opened before the frame, and the pixel is read before Present.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/renderers.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "render_fixture.h"

using namespace engine;

TEST(Display, HeadlessDrawsAndReadsBack) {
    Engine engine;
    auto display = Display::Open(engine, {.headless = true, .width = 64, .height = 32});
    ASSERT_TRUE(display);
    EXPECT_EQ(display->width(), 64);
    EXPECT_EQ(engine.device().screenWidth, 64);
    auto* cam = engine.scene().Create("Camera")->AddComponent<Camera>();
    cam->backgroundColor = {1, 0, 0, 1};
    ASSERT_TRUE(display->PumpEvents());
    engine.Frame(display->FrameDelta());
    EXPECT_EQ(test::PixelAt(engine, 10, 10), test::Rgb(255, 0, 0));
    display->Present();
}
