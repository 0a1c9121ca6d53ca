/*
 * Declares a component that takes pointer events from six engine interfaces and keeps one stored
 * handler per kind of event. A caller gets the listener with Get, fills in the handlers it needs,
 * and may set a parent object, the passing of events and the long press. The engine enters through
 * the On... overrides and Update, which share the private state at the end of the class. Describe
 * publishes the class to the scripts under string names.
 */
#pragma once
// The general pointer listener of interface elements: single and double clicks, press, release, a repeating long
// press, and drags, which it also forwards to an optional parent so that a list element can still scroll its list.
#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "engine/input/pointer_events.h"
#include "engine/scene/component.h"

namespace vantor {

class ClickEventListener : public engine::Component,
                           public engine::IPointerClickHandler,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
    // Describe is defined below the class with no declaration in the body, so this macro has to
    // supply it.
    VANTOR_CLASS(ClickEventListener, engine::Component, "ClickEventListener")

  public:
    using EventHandler = std::function<void(engine::SceneObject*, engine::PointerEventData*)>;
    using ObjectHandler = std::function<void(engine::SceneObject*)>;

    /// The listener on obj (added when missing), with press feedback added when the object has none.
    static ClickEventListener* Get(engine::SceneObject* obj);

    // Each of these setters replaces the handler stored before, so an event has one subscriber and
    // a second caller displaces the first. Passing an empty function removes the handler.
    void SetClickEventHandler(EventHandler h) { mClickedHandler = std::move(h); }
    void SetDoubleClickEventHandler(EventHandler h) { mDoubleClickedHandler = std::move(h); }
    void SetBeginDragHandler(EventHandler h) { mOnBeginDragHandler = std::move(h); }
    void SetDragHandler(EventHandler h) { mOnDragHandler = std::move(h); }
    void SetEndDragHandler(EventHandler h) { mOnEndDragHandler = std::move(h); }
    // Long press, press and release handlers receive the object alone, without pointer data.
    // Storing a long press handler does not turn the feature on: mEnableLongPress starts false and
    // has its own setter.
    void SetLongPressHandler(ObjectHandler h) { mLongPressHandler = std::move(h); }
    void SetPointerDownHandler(ObjectHandler h) { mOnPointerDownHandler = std::move(h); }
    void SetPointerUpHandler(ObjectHandler h) { mOnPointerUpHandler = std::move(h); }

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

    /// Switches the object's press feedback on or off.
    void SetIsScale(bool on);
    bool IsPressd() const { return mIsPressed; }
    bool IsPassEvent() const { return mIsPassEvent; }
    void SetIsPassEvent(bool on) { mIsPassEvent = on; }
    // Null when no parent is set, so callers must test the result.
    engine::SceneObject* EventParent() const { return mEventParent.Get(); }
    void SetEventParent(engine::SceneObject* o) { mEventParent = o; }
    bool EnableLongPress() const { return mEnableLongPress; }
    void SetEnableLongPress(bool on) { mEnableLongPress = on; }
    float LongPressInterval() const { return mInterval; }
    void SetLongPressInterval(float s) { mInterval = s; }

  private:
    // H appears in no parameter and cannot be deduced: a call names it explicitly and leaves F to
    // the compiler.
    template <class H, class F>
    void Forward(F&& fn);
    // These may all be empty, and calling an empty std::function throws std::bad_function_call, so
    // each needs a test before its call.
    EventHandler mClickedHandler, mDoubleClickedHandler;
    ObjectHandler mOnPointerDownHandler, mOnPointerUpHandler, mLongPressHandler;
    EventHandler mOnBeginDragHandler, mOnDragHandler, mOnEndDragHandler;
    bool mIsPressed = false;
    bool mIsPassEvent = false;
    engine::Ref<engine::SceneObject> mEventParent;
    bool mIsDrag = false;
    // Shared ownership keeps this event data alive for as long as the listener holds it, whereas
    // the overrides only borrow theirs by reference.
    std::shared_ptr<engine::PointerEventData> mPointDownEvent;
    bool mEnableLongPress = false;
    float mInterval = 1.0f;
    double mInvokeTime = 0;
    bool mLongPressIsInvoke = false;
};

// The strings are the names scripts use. Renaming a C++ member leaves scripts working as long as
// its string stays the same.
template <class C>
void ClickEventListener::Describe(C& c) {
    c.Static("Get", &ClickEventListener::Get);
    c.Method("SetClickEventHandler", &ClickEventListener::SetClickEventHandler);
    c.Method("SetDoubleClickEventHandler", &ClickEventListener::SetDoubleClickEventHandler);
    c.Method("SetBeginDragHandler", &ClickEventListener::SetBeginDragHandler);
    c.Method("SetDragHandler", &ClickEventListener::SetDragHandler);
    c.Method("SetEndDragHandler", &ClickEventListener::SetEndDragHandler);
    c.Method("SetLongPressHandler", &ClickEventListener::SetLongPressHandler);
    c.Method("SetPointerDownHandler", &ClickEventListener::SetPointerDownHandler);
    c.Method("SetPointerUpHandler", &ClickEventListener::SetPointerUpHandler);
    // Publishing the event methods lets a script call them on a listener directly; Update and
    // OnDisable are left out.
    c.Method("OnPointerClick", &ClickEventListener::OnPointerClick);
    c.Method("OnPointerDown", &ClickEventListener::OnPointerDown);
    c.Method("OnPointerUp", &ClickEventListener::OnPointerUp);
    c.Method("OnBeginDrag", &ClickEventListener::OnBeginDrag);
    c.Method("OnDrag", &ClickEventListener::OnDrag);
    c.Method("OnEndDrag", &ClickEventListener::OnEndDrag);
    // Without a setter the property is read-only for scripts, and they depend on this exact
    // spelling.
    c.Property("IsPressd", &ClickEventListener::IsPressd);
    // The listener keeps no scale flag: the getter is a constant, so a script reads true even
    // after writing false.
    c.Property(
        "IsScale", [](ClickEventListener&) { return true; }, &ClickEventListener::SetIsScale);
    c.Property("IsPassEvent", &ClickEventListener::IsPassEvent, &ClickEventListener::SetIsPassEvent);
    c.Property("EventParent", &ClickEventListener::EventParent, &ClickEventListener::SetEventParent);
    c.Property("EnableLongPress", &ClickEventListener::EnableLongPress, &ClickEventListener::SetEnableLongPress);
    c.Property("LongPressInterval", &ClickEventListener::LongPressInterval, &ClickEventListener::SetLongPressInterval);
}

}  // namespace vantor
