/*
 * Turns pointer events into button clicks and toggle changes, and tints a target graphic to match
 * the control's state. Handlers record pressed and hover flags and call Tint, which works out the
 * colour afresh each time. Clicks count only for button 0 on an active control that no canvas
 * group blocks.
 */
#include "engine/canvas/button.h"

#include "engine/canvas/canvas.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

void Selectable::Awake() {
    if (!target_) target_ = sceneObject()->GetComponent<Graphic>();
}

// Climbs from this object to the root, and the first enabled group that is not interactable blocks
// the control. A group that ignores its parents is itself checked before the climb stops.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (auto* t = transform(); t; t = t->parent()) {
        if (auto* g = t->sceneObject()->GetComponent<CanvasGroup>(); g && g->enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    Tint();
}

void Selectable::Tint() {
    auto* g = target_.Get();
    if (!g) return;
    // The order sets the priority: disabled hides pressed, and pressed hides hover.
    Color c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : over_ ? highlightedColor : normalColor;
    g->CrossFadeColor(c, 0, true, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    pressed_ = true;
    Tint();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    Tint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    over_ = true;
    Tint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    over_ = false;
    Tint();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick();
}

void Toggle::Awake() {
    Selectable::Awake();
    // Brings the mark in line with the stored state without raising an event.
    SetIsOnWithoutNotify(on_);
}

void Toggle::SetGraphic(Graphic* g) {
    mark_ = g;
    if (g) g->SetEnabled(on_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    on_ = on;
    if (auto* g = mark_.Get()) g->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
    // Setting the same value raises no event. Otherwise state and mark are updated first, so a
    // handler that reads the toggle sees the new value.
    if (on == on_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged(on);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!on_);
}

}  // namespace engine
