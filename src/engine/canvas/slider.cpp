/*
 * Keeps a number within two limits and shows it through the anchors of a fill and a handle.
 * Pointer presses and drags become a fraction of the slider's own rectangle, pass through
 * SetNormalizedValue and end in Set, as the other value and limit setters do. Set limits and
 * rounds the value, redraws, and then raises onValueChanged if the value differs and the caller
 * wants notice.
 */
#include "engine/canvas/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::OnEnable() {
    direction_ = static_cast<Direction>(std::clamp(static_cast<int>(direction_), 0, 3));
    Set(value_, false);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    // Runs the present value through Set again, so a limit that passes it drags it along and
    // raises the event.
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool w) {
    whole_ = w;
    Set(value_, true);
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}
void Slider::SetDirection(int d) {
    direction_ = static_cast<Direction>(std::clamp(d, 0, 3));
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero.
    return max_ == min_ ? 0.f : Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) {
    Set(min_ + (max_ - min_) * Clamp01(n), true);
}

void Slider::Set(float v, bool notify) {
    // The limits may be given in reverse, and std::clamp requires the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    // Redrawn even when the value is the same, because a changed limit alters its fraction.
    UpdateVisuals();
    if (changed && notify) onValueChanged(value_);
}

void Slider::UpdateVisuals() {
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    float n = normalizedValue();
    if (auto* f = fill_.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        if (reverse) {
            // At 0.3 a reversed fill spans 0.7 to 1, growing from the far end; the other axis
            // stays fully stretched.
            lo[axis] = 1 - n;
        } else {
            hi[axis] = n;
        }
        f->SetAnchorMin(lo);
        f->SetAnchorMax(hi);
    }
    if (auto* h = handle_.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at one point on this axis, so the handle's length there comes from its
        // size delta alone.
        lo[axis] = hi[axis] = reverse ? 1 - n : n;
        h->SetAnchorMin(lo);
        h->SetAnchorMax(hi);
    }
}

void Slider::FollowPointer(const PointerEventData& e) {
    auto* rt = sceneObject()->GetComponent<RectTransform>();
    if (!rt) return;
    auto local = rt->ScreenPointToLocal(e.position, rt->EventCamera());
    if (!local) return;
    Rect r = rt->rect();
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    // The local rectangle starts at minus pivot times size, so its origin is taken off first: x 10
    // in a rectangle from -50, 200 wide, gives 0.3.
    float n = vertical ? (local->y - r.y) / size : (local->x - r.x) / size;
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable() && e.button == 0) FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable() && e.button == 0) FollowPointer(e);
}

}  // namespace engine
