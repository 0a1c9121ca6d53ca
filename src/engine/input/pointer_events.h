#pragma once
// Pointer events and the interfaces of the components that handle them. An event goes to the nearest ancestor
// (the object itself included) with an enabled handler of its kind.
#include <functional>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {

struct RaycastResult {
    Ref<SceneObject> sceneObject;
    float distance = 0;
    int sortingLayer = 0, sortingOrder = 0, depth = 0;
    Vector3 worldPosition{0};
    Vector2 screenPosition{0};
};

class PointerEventData : public Object {
    VANTOR_CLASS(PointerEventData, Object, "Engine.PointerEventData")

  public:
    int pointerId = -1;
    int button = 0;
    Vector2 position{0}, delta{0}, pressPosition{0}, scrollDelta{0};
    int clickCount = 0;
    float clickTime = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool used = false;
    Ref<SceneObject> pointerEnter, pointerPress, rawPointerPress, pointerDrag, lastPress;
    RaycastResult pointerCurrentRaycast, pointerPressRaycast;

    void Use() { used = true; }
    SceneObject* enterObject() const { return pointerEnter.Get(); }
    SceneObject* pressObject() const { return pointerPress.Get(); }
    SceneObject* dragObject() const { return pointerDrag.Get(); }
    SceneObject* currentObject() const { return pointerCurrentRaycast.sceneObject.Get(); }
    Vector3 worldPosition() const { return pointerCurrentRaycast.worldPosition; }
};

template <class C>
void PointerEventData::Describe(C& c) {
    c.Field("pointerId", &PointerEventData::pointerId).NotStored();
    c.Field("button", &PointerEventData::button).NotStored();
    c.Field("position", &PointerEventData::position).NotStored();
    c.Field("delta", &PointerEventData::delta).NotStored();
    c.Field("pressPosition", &PointerEventData::pressPosition).NotStored();
    c.Field("scrollDelta", &PointerEventData::scrollDelta).NotStored();
    c.Field("clickCount", &PointerEventData::clickCount).NotStored();
    c.Field("clickTime", &PointerEventData::clickTime).NotStored();
    c.Field("dragging", &PointerEventData::dragging).NotStored();
    c.Field("eligibleForClick", &PointerEventData::eligibleForClick).NotStored();
    c.Field("useDragThreshold", &PointerEventData::useDragThreshold).NotStored();
    c.Field("used", &PointerEventData::used).NotStored().ReadOnly();
    c.Method("Use", &PointerEventData::Use);
    c.Property("pointerEnter", &PointerEventData::enterObject);
    c.Property("pointerPress", &PointerEventData::pressObject);
    c.Property("pointerDrag", &PointerEventData::dragObject);
    c.Property("pointerCurrentRaycastObject", &PointerEventData::currentObject);
    c.Property("worldPosition", &PointerEventData::worldPosition);
}

// Handler interfaces: a component derives from those it handles.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};

/// Finds the nearest object from `start` upwards with an enabled component that is an H; null when none.
template <class H>
SceneObject* FindHandler(SceneObject* start);

/// Calls `fn` on every enabled H of the nearest object from `start` upwards that has one; returns that object.
template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* start, F&& fn);

/// Calls `fn` on every enabled H of `target` alone (an explicit forward).
template <class H, class F>
bool Execute(SceneObject* target, F&& fn);

}  // namespace engine

#include "engine/input/pointer_events_impl.h"
