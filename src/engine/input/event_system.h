#pragma once
// The event system: once a frame it raycasts each pointer (the mouse, or each touch) through the canvases and
// sends pointer events in this order: down, begin drag (past the drag threshold), drag, up, click, end drag.
// A click needs press and release on one handler; a drag cancels it only when another object takes the drag.
// Taps within 0.3 s raise the click count.
#include <map>
#include <memory>

#include "engine/core/engine.h"
#include "engine/input/pointer_events.h"

namespace engine {

class EventSystem : public System {
  public:
    explicit EventSystem(Engine& e) : engine_(e) {}
    /// Adds the event system (and input) to the engine once; returns it.
    static EventSystem& Install(Engine& e);
    void OnFrame(FrameStage s) override;
    /// Pixels a pointer must move before a drag begins.
    float dragThreshold = 10;
    /// Whether a pointer (the mouse: -1) is over an object that takes raycasts.
    bool IsPointerOverGameObject(int pointerId = -1) const;

  private:
    void Process(int id, Vector2 pos, bool pressed, bool released, Vector2 scroll);
    Engine& engine_;
    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
};

}  // namespace engine
