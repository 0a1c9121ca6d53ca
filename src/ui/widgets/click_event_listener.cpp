/*
 * Turns pointer events into script callbacks for press, click, double click, long press and drag,
 * and hands drags on to an optional parent. The press starts the long-press timer that Update
 * watches, and the flags set on the way decide whether a later click counts. Callbacks may destroy
 * the listener, so the drag handlers hold a Ref to it and test it before going on.
 */
#include "ui/widgets/click_event_listener.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "ui/widgets/button_scale.h"

namespace vantor {

ClickEventListener* ClickEventListener::Get(engine::SceneObject* obj) {
    if (!obj) return nullptr;
    auto* l = obj->GetOrAddComponent<ClickEventListener>();
    obj->GetOrAddComponent<ButtonScale>();
    return l;
}

template <class H, class F>
void ClickEventListener::Forward(F&& fn) {
    if (auto* parent = mEventParent.Get()) engine::Execute<H>(parent, fn);
}

void ClickEventListener::SetIsScale(bool on) {
    // Enables or disables the whole ButtonScale component; its own isScale flag is not touched.
    if (auto* s = sceneObject()->GetComponent<ButtonScale>()) s->SetEnabled(on);
}

void ClickEventListener::OnPointerDown(engine::PointerEventData& e) {
    // Shares ownership of the event so that OnPointerUp can still use it; the result is null if no
    // shared pointer owns the event.
    mPointDownEvent = std::static_pointer_cast<engine::PointerEventData>(e.weak_from_this().lock());
    mIsPressed = true;
    mLongPressIsInvoke = false;
    mInvokeTime = engine().time().time;
    if (mOnPointerDownHandler) mOnPointerDownHandler(sceneObject());
}

void ClickEventListener::Update() {
    if (!mEnableLongPress || !mIsPressed) return;
    double now = engine().time().time;
    if (now - mInvokeTime > mInterval) {
        // Restarting the interval makes the long press repeat while the pointer stays down.
        mInvokeTime = now;
        mLongPressIsInvoke = true;
        if (mLongPressHandler) mLongPressHandler(sceneObject());
    }
}

void ClickEventListener::OnPointerUp(engine::PointerEventData&) {
    mIsPressed = false;
    engine::Ref<ClickEventListener> self = this;
    if (mOnPointerUpHandler) mOnPointerUpHandler(sceneObject());
    if (self && mIsDrag && mPointDownEvent) {
        auto down = mPointDownEvent;
        Forward<engine::IEndDragHandler>([&](engine::IEndDragHandler& h) { h.OnEndDrag(*down); });
    }
}

void ClickEventListener::OnPointerClick(engine::PointerEventData& e) {
    // A press that fired a long press yields no click; the flag holds until the next press or a
    // disable.
    if (mLongPressIsInvoke) return;
    // Only a count of exactly 2 is a double click; 1 or 3 takes the single-click branch, which a
    // running drag blocks.
    if (e.clickCount == 2) {
        if (mDoubleClickedHandler) mDoubleClickedHandler(sceneObject(), &e);
    } else if (mClickedHandler && !mIsDrag) {
        mClickedHandler(sceneObject(), &e);
    }
}

void ClickEventListener::OnBeginDrag(engine::PointerEventData& e) {
    engine::Ref<ClickEventListener> self = this;
    if (mOnBeginDragHandler) mOnBeginDragHandler(sceneObject(), &e);
    if (self) Forward<engine::IBeginDragHandler>([&](engine::IBeginDragHandler& h) { h.OnBeginDrag(e); });
}

void ClickEventListener::OnDrag(engine::PointerEventData& e) {
    engine::Ref<ClickEventListener> self = this;
    if (mOnDragHandler) mOnDragHandler(sceneObject(), &e);
    if (!self) return;
    Forward<engine::IDragHandler>([&](engine::IDragHandler& h) { h.OnDrag(e); });
    // Set by the first drag event, not by the begin, so a begin alone does not block the click.
    if (self) mIsDrag = true;
}

void ClickEventListener::OnEndDrag(engine::PointerEventData& e) {
    engine::Ref<ClickEventListener> self = this;
    if (mOnEndDragHandler) mOnEndDragHandler(sceneObject(), &e);
    if (!self) return;
    Forward<engine::IEndDragHandler>([&](engine::IEndDragHandler& h) { h.OnEndDrag(e); });
    if (self) mIsDrag = false;
}

void ClickEventListener::OnDisable() {
    // A press or drag cut off by hiding the element ends here, so no long press fires when it is shown again.
    mIsPressed = false;
    mIsDrag = false;
    mLongPressIsInvoke = false;
}

}  // namespace vantor
