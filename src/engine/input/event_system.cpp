/*
 * Turns the frame's input into pointer events on scene objects. In the PointerEvents stage OnFrame
 * passes each touch, or the mouse when there is none, to Process, which raycasts the position
 * through the canvases and calls handlers from the hit object upwards. One PointerEventData per
 * pointer id stays in pointers_ and carries hover, press, drag and click state between frames, so
 * Process must set and clear its fields in the order written.
 */
#include "engine/input/event_system.h"

#include "engine/canvas/canvas_system.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"

namespace engine {

EventSystem& EventSystem::Install(Engine& e) {
    InputSystem::Install(e);
    // A second Install returns the system already there, so the engine keeps one set of pointer
    // records.
    if (auto* s = e.FindSystem<EventSystem>()) return *s;
    auto s = std::make_shared<EventSystem>(e);
    e.AddSystem(s);
    // The pointer-over-interface test: a cast at the current touch, else the mouse, through the canvases.
    e.pointerOverInterface = [&e] {
        auto& in = e.Get<InputState>();
        Vector2 pos = in.touchCount() > 0 ? in.GetTouch(0).position : Vector2(in.mousePosition());
        return !CanvasSystem::Of(e).Raycast(pos).empty();
    };
    return *s;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // An unknown id gives false without adding a record. A lifted finger gives false too, since
    // its fresh record has no pointerEnter.
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second->pointerEnter;
}

void EventSystem::OnFrame(FrameStage s) {
    if (s != FrameStage::PointerEvents) return;
    auto& in = engine_.Get<InputState>();
    if (in.touchCount() > 0) {
        for (auto& t : in.touches()) {
            auto ph = static_cast<TouchPhase>(t.phase);
            Process(t.fingerId, t.position, ph == TouchPhase::Began,
                    ph == TouchPhase::Ended || ph == TouchPhase::Canceled, {0, 0});
        }
        // The first touch also drives mousePosition, so going on to the mouse here could make
        // pointer -1 follow the same finger.
        return;
    }
    if (in.mousePresent()) {
        Process(-1, Vector2(in.mousePosition()), in.GetKeyDown(keys::Mouse0), in.GetKeyUp(keys::Mouse0),
                in.mouseScrollDelta());
    }
}

void EventSystem::Process(int id, Vector2 pos, bool pressed, bool released, Vector2 scroll) {
    auto& slot = pointers_[id];
    if (!slot) {
        slot = std::make_shared<PointerEventData>();
        slot->pointerId = id;
        slot->position = pos;
    }
    PointerEventData& ev = *slot;
    // Taken before position is overwritten. A new record already starts at pos, so its first delta
    // is zero, not a jump from the origin.
    ev.delta = pos - ev.position;
    ev.position = pos;
    ev.scrollDelta = scroll;
    auto hits = CanvasSystem::Of(engine_).Raycast(pos);
    ev.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    SceneObject* over = ev.pointerCurrentRaycast.sceneObject.Get();

    // Enter and exit.
    if (ev.pointerEnter.Get() != over) {
        // Exit handlers run while pointerEnter still names the old object. The test compares the
        // objects hit, not their handlers, so moving between two children of one handler sends it
        // an exit and then an enter.
        if (auto* old = ev.pointerEnter.Get())
            ExecuteHierarchy<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(ev); });
        ev.pointerEnter = over;
        if (over) ExecuteHierarchy<IPointerEnterHandler>(over, [&](IPointerEnterHandler& h) { h.OnPointerEnter(ev); });
    }

    if (pressed) {
        ev.used = false;
        ev.eligibleForClick = true;
        ev.dragging = false;
        ev.pressPosition = pos;
        ev.pointerPressRaycast = ev.pointerCurrentRaycast;
        ev.rawPointerPress = over;
        // Down handlers run before pointerPress and clickCount are updated, so OnPointerDown still
        // sees their earlier values.
        SceneObject* press =
            ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(ev); });
        // With no down handler the click handler is the one pressed.
        if (!press) press = FindHandler<IPointerClickHandler>(over);
        float now = static_cast<float>(engine_.time().unscaledTime);
        // Each press is timed against the one before: presses of one object at 1.0, 1.2 and 1.4 s
        // count 1, 2, 3, and one at 2.0 s starts again at 1.
        if (press && press == ev.lastPress.Get() && now - ev.clickTime < 0.3f) {
            ++ev.clickCount;
        } else {
            ev.clickCount = 1;
        }
        ev.clickTime = now;
        ev.pointerPress = press;
        ev.lastPress = press;
        ev.pointerDrag = FindHandler<IDragHandler>(over);
        if (auto* d = ev.pointerDrag.Get()) {
            Execute<IInitializePotentialDragHandler>(
                d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(ev); });
        }
    }

    // Drags begin past the threshold, and move with the pointer while it is held.
    if (auto* d = ev.pointerDrag.Get(); d && !pressed && !released) {
        // Distance is measured from the press, not the last frame: with a threshold of 10, a press
        // at (100, 100) becomes a drag at (106, 108), exactly 10 away.
        if (!ev.dragging && glm::length(pos - ev.pressPosition) >= (ev.useDragThreshold ? dragThreshold : 0)) {
            Execute<IBeginDragHandler>(d, [&](IBeginDragHandler& h) { h.OnBeginDrag(ev); });
            ev.dragging = true;
            // Another object taking the drag cancels the click.
            if (ev.pointerPress.Get() != d) {
                if (auto* p = ev.pointerPress.Get())
                    Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });
                ev.eligibleForClick = false;
                ev.pointerPress = nullptr;
                ev.rawPointerPress = nullptr;
            }
        }
        if (ev.dragging && ev.pointerDrag && ev.delta != Vector2(0))
            Execute<IDragHandler>(ev.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(ev); });
    }

    if (released) {
        // Up goes to the pressed object even if the pointer has left it; the click also needs that
        // object to be the nearest click handler under the release.
        if (auto* p = ev.pointerPress.Get())
            Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });
        SceneObject* clickHandler = FindHandler<IPointerClickHandler>(over);
        if (auto* p = ev.pointerPress.Get(); p && ev.eligibleForClick && p == clickHandler)
            Execute<IPointerClickHandler>(p, [&](IPointerClickHandler& h) { h.OnPointerClick(ev); });
        if (auto* d = ev.pointerDrag.Get(); d && ev.dragging)
            Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(ev); });
        // Cleared only after the events, so OnEndDrag still sees dragging as true.
        ev.eligibleForClick = false;
        ev.pointerPress = nullptr;
        ev.rawPointerPress = nullptr;
        ev.dragging = false;
        ev.pointerDrag = nullptr;
        if (id >= 0) {
            // A lifted finger leaves nothing under it.
            if (auto* old = ev.pointerEnter.Get())
                ExecuteHierarchy<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(ev); });
            // These three outlive the finger, so a second tap with the same id can raise the click
            // count. Once slot is replaced, ev refers to the old record and must not be used; the
            // scroll step below is not reached, as touches pass a zero scroll.
            auto clicks = ev.clickCount;
            auto last = ev.lastPress;
            auto time = ev.clickTime;
            slot = std::make_shared<PointerEventData>();
            slot->pointerId = id;
            slot->position = pos;
            slot->clickCount = clicks;
            slot->lastPress = last;
            slot->clickTime = time;
        }
    }

    if (scroll != Vector2(0) && over)
        ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(ev); });
}

}  // namespace engine
