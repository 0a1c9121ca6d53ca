#pragma once
// Input as the scripts read it (Engine.Input): keys, mouse buttons, axes and wheel, touches, accelerometer.
// Events come from the display or are injected by tests; they take effect at the start of the next frame, so a
// key pressed between frames is "down" for exactly one frame. Positions start at the bottom left of the screen.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/per_engine.h"

namespace engine {

/// Key codes: printable keys are their lower-case ASCII code; the rest follow.
namespace keys {
constexpr int Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32, Delete = 127;
constexpr int UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276;
constexpr int F1 = 282;  // F1..F12 follow
constexpr int RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308;
constexpr int Mouse0 = 323, Mouse1 = 324, Mouse2 = 325;
}  // namespace keys

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};
    Vector2 rawPosition{0};
    float deltaTime = 0;
    int tapCount = 1;
    int phase = 0;
    template <class C>
    static void Describe(C& c) {
        c.Field("fingerId", &Touch::fingerId);
        c.Field("position", &Touch::position);
        c.Field("deltaPosition", &Touch::deltaPosition);
        c.Field("rawPosition", &Touch::rawPosition);
        c.Field("deltaTime", &Touch::deltaTime);
        c.Field("tapCount", &Touch::tapCount);
        c.Field("phase", &Touch::phase);
    }
};

/// The input of one engine, updated once a frame by the input system.
class InputState : public Service {
  public:
    explicit InputState(Engine& e);

    // Injection (the display and tests); applied at the start of the next frame.
    void InjectKey(int key, bool down);
    void InjectText(const std::string& utf8);
    void InjectMouseMove(Vector2 pos);
    void InjectMouseButton(int button, bool down, Vector2 pos);
    void InjectWheel(Vector2 delta);
    /// A touch: phase Began, Moved or Ended (Canceled ends it too).
    void InjectTouch(int fingerId, TouchPhase phase, Vector2 pos);
    void InjectAcceleration(Vector3 a) { acceleration_ = a; }
    /// Forgets held keys and buttons (focus lost).
    void ReleaseAll();

    /// Applies the queued events; called at the start of each frame.
    void BeginFrame(float dt);

    bool GetKey(int k) const { return held_.count(k) != 0; }
    bool GetKeyDown(int k) const { return down_.count(k) != 0; }
    bool GetKeyUp(int k) const { return up_.count(k) != 0; }
    bool anyKey() const { return !held_.empty(); }
    bool anyKeyDown() const { return !down_.empty(); }
    bool GetMouseButton(int b) const;
    bool GetMouseButtonDown(int b) const;
    bool GetMouseButtonUp(int b) const;
    Vector3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
    Vector2 mouseScrollDelta() const { return wheel_; }
    /// "Mouse X", "Mouse Y" (pixels moved × 0.1), "Mouse ScrollWheel" (wheel × 0.1), "Horizontal", "Vertical".
    float GetAxis(const std::string& name) const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int i) const;
    const std::vector<Touch>& touches() const { return touches_; }
    Vector3 acceleration() const { return acceleration_; }
    const std::string& inputString() const { return text_; }
    bool mousePresent() const { return mouseSeen_; }

  private:
    struct Pending {
        enum Kind { Key, Text, Move, Button, Wheel, TouchEv } kind;
        int code = 0;
        bool down = false;
        Vector2 pos{0};
        std::string text;
        TouchPhase phase = TouchPhase::Began;
    };
    bool EndsATouchBegunThisFrame(const Pending& ev) const;
    Engine& engine_;
    std::vector<Pending> queue_;
    std::set<int> held_, down_, up_;
    Vector2 mouse_{0}, lastMouse_{0}, mouseDelta_{0}, wheel_{0};
    std::vector<Touch> touches_;
    std::vector<float> tapTimes_;
    Vector3 acceleration_{0, 0, -1};
    std::string text_;
    bool mouseSeen_ = false;
};

/// Static access for the scripts: the running engine's input.
class Input {
    VANTOR_STATIC_CLASS(Input, "Engine.Input")

  public:
    static InputState& State();
    static bool GetKey(int k) { return State().GetKey(k); }
    static bool GetKeyDown(int k) { return State().GetKeyDown(k); }
    static bool GetKeyUp(int k) { return State().GetKeyUp(k); }
    static bool GetMouseButton(int b) { return State().GetMouseButton(b); }
    static bool GetMouseButtonDown(int b) { return State().GetMouseButtonDown(b); }
    static bool GetMouseButtonUp(int b) { return State().GetMouseButtonUp(b); }
    static float GetAxis(const std::string& n) { return State().GetAxis(n); }
    static Touch GetTouch(int i) { return State().GetTouch(i); }
    static Vector3 mousePosition() { return State().mousePosition(); }
    static Vector2 mouseScrollDelta() { return State().mouseScrollDelta(); }
    static int touchCount() { return State().touchCount(); }
    static std::vector<Touch> touches() { return State().touches(); }
    static Vector3 acceleration() { return State().acceleration(); }
    static bool anyKey() { return State().anyKey(); }
    static bool anyKeyDown() { return State().anyKeyDown(); }
    static std::string inputString() { return State().inputString(); }
    static bool touchSupported() { return true; }
    /// Whether the game takes more than one finger (kept for scripts; every touch is reported either way).
    static inline PerEngine<bool> multiTouchEnabled{true};
};

template <class C>
void Input::Describe(C& c) {
    c.Static("GetKey", &Input::GetKey);
    c.Static("GetKeyDown", &Input::GetKeyDown);
    c.Static("GetKeyUp", &Input::GetKeyUp);
    c.Static("GetMouseButton", &Input::GetMouseButton);
    c.Static("GetMouseButtonDown", &Input::GetMouseButtonDown);
    c.Static("GetMouseButtonUp", &Input::GetMouseButtonUp);
    c.Static("GetAxis", &Input::GetAxis);
    c.StaticProperty("mousePosition", &Input::mousePosition);
    c.StaticProperty("mouseScrollDelta", &Input::mouseScrollDelta);
    c.StaticProperty("touchCount", &Input::touchCount);
    c.Static("GetTouch", &Input::GetTouch);
    c.StaticProperty("touches", &Input::touches);
    c.StaticProperty("acceleration", &Input::acceleration);
    c.StaticProperty("anyKey", &Input::anyKey);
    c.StaticProperty("anyKeyDown", &Input::anyKeyDown);
    c.StaticProperty("inputString", &Input::inputString);
    c.StaticProperty("touchSupported", &Input::touchSupported);
    c.StaticField("multiTouchEnabled", &Input::multiTouchEnabled);
}

/// The system that applies queued input at the start of each frame.
class InputSystem : public System {
  public:
    explicit InputSystem(Engine& e) : engine_(e) {}
    void OnFrame(FrameStage s) override;
    /// Adds the input system to the engine once.
    static void Install(Engine& e);

  private:
    Engine& engine_;
};

}  // namespace engine
