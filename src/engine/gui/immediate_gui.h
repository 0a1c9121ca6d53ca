#pragma once
// The immediate-mode interface: windows, buttons, labels, toggles and scroll views that components build in
// OnGUI each frame, drawn by the engine's renderer over everything else. Its coordinates start at the top left
// of the screen. Calls outside OnGUI (or with no display) do nothing and answer false.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

class Texture;

class ImmediateGui : public System {
  public:
    explicit ImmediateGui(Engine& e);
    ~ImmediateGui() override;
    /// The engine's interface, made (and hooked into the frame) on first use.
    static ImmediateGui& Of(Engine& e);
    void OnFrame(FrameStage s) override;
    /// Whether OnGUI is running now (the calls below act only then).
    bool active() const { return active_; }
    /// Draw calls the interface made in the last frame.
    int drawCalls() const { return drawCalls_; }

  private:
    friend class Gui;
    void Begin();
    void End();
    Engine& engine_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool active_ = false;
    int drawCalls_ = 0;
};

/// The calls of the interface, for the running engine.
class Gui {
  public:
    /// A window at `rect` (top-left coordinates) on first show; false when it is collapsed. Always call EndWindow.
    static bool BeginWindow(const std::string& title, Rect rect);
    static void EndWindow();
    static void Label(const std::string& text);
    /// A label in `color`.
    static void Label(const std::string& text, Color color);
    /// A label at a rectangle of the screen (top-left coordinates), outside any window, clipped to it; at
    /// `size` pixels when that is above 0.
    static void Label(Rect rect, const std::string& text, Color color = {1, 1, 1, 1}, float size = 0);
    /// The size in pixels of the current window's text from here on.
    static void SetFontSize(float size);
    /// A button of `size` pixels (0: the label's size).
    static bool Button(const std::string& text, Vector2 size = {0, 0});
    /// A button filling a rectangle of the screen (top-left coordinates), outside any window.
    static bool Button(Rect rect, const std::string& text);
    /// The toggle's value after this frame's clicks.
    static bool Toggle(const std::string& text, bool value);
    /// A scrolled region of `size` pixels (0: the rest of the window). Always call EndScrollView.
    static void BeginScrollView(const std::string& id, Vector2 size);
    static void EndScrollView();
    /// Keeps the next item on the same row.
    static void SameLine();
    /// A texture stretched over a rectangle of the screen, behind the windows.
    static void DrawTexture(Rect rect, Texture* texture);
    /// The matrix from the interface's coordinates to the screen's pixels from the bottom left.
    static glm::mat4 Matrix();
};

}  // namespace engine
