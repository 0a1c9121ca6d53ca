/*
 * Draws a debug panel with the immediate interface on a headless 200 × 200 display, checks its
 * pixels and clicks its button. The panel notes where its button was laid out, and the test aims
 * the mouse there. The interface counts y down from the top, while pixels and the mouse count it
 * up from the bottom, so the test converts with 200 - y.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/core/engine.h"
#include "engine/gui/immediate_gui.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/render/immediate_draw.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "render_fixture.h"

using namespace engine;

namespace {

class DebugPanel : public Component {
    VANTOR_CLASS(DebugPanel, Component, "Test.DebugPanel")

  public:
    int clicks = 0;
    bool flag = false;
    bool drewLines = false;
    // The button's place in the last frame, in the interface's top-left coordinates; empty until
    // OnGUI has run.
    Rect button;
    void OnGUI() override {
        if (Gui::BeginWindow("Panel", {10, 10, 100, 120})) {
            Gui::Label("frames");
            if (Gui::Button("Press")) ++clicks;
            // These describe the item submitted last, so they must follow the button directly,
            // before the toggle.
            ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
            button = {a.x, a.y, b.x - a.x, b.y - a.y};
            flag = Gui::Toggle("flag", flag);
            Gui::BeginScrollView("list", {0, 30});
            for (int i = 0; i < 10; ++i) Gui::Label("row");
            Gui::EndScrollView();
        }
        // Outside the condition, because a window that was begun has to be ended even when its
        // contents are skipped.
        Gui::EndWindow();
        if (drewLines) return;
        // A red quad in the lower right, in the interface's coordinates with the matrix pushed and popped.
        auto& draw = engine().Get<ImmediateDraw>();
        draw.PushMatrix();
        draw.MultMatrix(Gui::Matrix());
        draw.Begin(ImmediateDraw::Quads);
        draw.Color({1, 0, 0, 1});
        draw.Vertex({150, 150, 0});
        draw.Vertex({190, 150, 0});
        draw.Vertex({190, 190, 0});
        draw.Vertex({150, 190, 0});
        draw.End();
        draw.PopMatrix();
    }
};
template <class C>
void DebugPanel::Describe(C&) {}

}  // namespace

TEST(ImmediateGuiTest, WindowDrawsAndAButtonAnswersAClick) {
    Engine engine;
    auto display = Display::Open(engine, {.headless = true, .width = 200, .height = 200});
    ASSERT_TRUE(display);
    auto* panel = engine.scene().Create("Panel")->AddComponent<DebugPanel>();
    engine.Frame(1 / 60.0);
    EXPECT_GT(ImmediateGui::Of(engine).drawCalls(), 0);
    // The window's body is drawn (top-left coordinates: 40 down is 160 up from the bottom), the rest stays black.
    EXPECT_NE(test::PixelAt(engine, 50, 200 - 100), test::Rgb(0, 0, 0));
    EXPECT_EQ(test::PixelAt(engine, 5, 5), test::Rgb(0, 0, 0));
    EXPECT_EQ(test::PixelAt(engine, 170, 200 - 170), test::Rgb(255, 0, 0));
    // Just left of the quad, which starts at x = 150, and clear of the window, which ends at x =
    // 110 and y = 130.
    EXPECT_EQ(test::PixelAt(engine, 140, 200 - 170), test::Rgb(0, 0, 0));
    ASSERT_GT(panel->button.width, 0);

    auto& in = engine.Get<InputState>();
    Vector2 at{panel->button.x + panel->button.width / 2, 200 - (panel->button.y + panel->button.height / 2)};
    // The pointer gets a frame to settle over the button before the press.
    in.InjectMouseMove(at);
    engine.Frame(1 / 60.0);
    in.InjectMouseButton(0, true, at);
    engine.Frame(1 / 60.0);
    // The button answers on release, not on press.
    EXPECT_EQ(panel->clicks, 0);
    in.InjectMouseButton(0, false, at);
    engine.Frame(1 / 60.0);
    EXPECT_EQ(panel->clicks, 1);
}

TEST(ImmediateGuiTest, CallsOutsideOnGuiDoNothing) {
    Engine engine;
    EXPECT_FALSE(Gui::BeginWindow("x", {0, 0, 10, 10}));
    EXPECT_FALSE(Gui::Button("x"));
    // With no interface running, a toggle hands back the value it was given, so the caller's
    // setting is not lost.
    EXPECT_TRUE(Gui::Toggle("x", true));
    Gui::EndWindow();
}
