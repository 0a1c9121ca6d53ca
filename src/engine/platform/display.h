#pragma once
// The window and its OpenGL ES 3 context, or the same drawing with no display (headless). The player's loop:
//
//     auto display = Display::Open(engine, options);      // null, with the reason logged, when it cannot open
//     while (display->PumpEvents() && !engine.quitRequested()) {
//         engine.Frame(display->FrameDelta());
//         display->Present();                             // paced to Time::targetFrameRate
//     }
//
// A screenshot reads what the last frame drew: take it after engine.Frame and before Present.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"

struct SDL_Window;

namespace engine {

struct DisplayOptions {
    /// Draw with no window (SDL's offscreen driver), for screenshots, servers and tests.
    bool headless = false;
    int width = 750;
    int height = 1334;
    std::string title = "Vantor";
    /// Seconds each frame advances the game by; 0 means real time.
    double fixedStep = 0;
    /// Headless only: whether pictures are drawn (to be read back). Without, no graphics context is made at all and
    /// the frame lays out, takes input and runs the scripts as usual.
    bool draws = true;
};

class Display {
  public:
    /// Opens the window (or the headless surface) and attaches the drawing, input and canvas systems to `engine`.
    /// Returns null after logging why; with no display and no headless option the message points to --headless.
    static std::unique_ptr<Display> Open(Engine& engine, const DisplayOptions& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Hands window, key, mouse and touch events to the engine. False once the window was closed or SIGINT or
    /// SIGTERM arrived. While the window is minimised it waits for events instead of spinning.
    bool PumpEvents();
    /// Shows the frame, then sleeps so that frames keep to Time::targetFrameRate (60 when unset).
    void Present();
    /// Seconds since the previous frame (the fixed step when one was given).
    double FrameDelta();
    /// Writes the last drawn frame as a PNG file.
    bool SaveScreenshot(const std::string& png);

    bool headless() const { return options_.headless; }
    int width() const;
    int height() const;
    /// How long Present slept in total (pacing checks).
    double sleptSeconds() const { return slept_; }

  private:
    Display(Engine& e, DisplayOptions o) : engine_(e), options_(std::move(o)) {}
    void HandleWindowEvent(const void* ev);
    /// The mouse's fingers on a phone: the first at `p`, the second mirrored about the screen's centre.
    void Fingers(TouchPhase phase, Vector2 p);
    Engine& engine_;
    DisplayOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool minimised_ = false;
    bool closed_ = false;
    bool eventsOnly_ = false;
    int fingers_ = 0;  // fingers the mouse holds down on a phone
    std::chrono::steady_clock::time_point last_{}, nextFrame_{};
    bool firstDelta_ = true;
    double slept_ = 0;
};

}  // namespace engine
