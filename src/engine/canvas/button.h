#pragma once
// Selectables: a button answers a click with its onClick event; a toggle flips on a click; a slider follows the
// pointer along its rectangle. The target graphic is tinted by state.
#include "engine/canvas/graphic.h"
#include "engine/core/event.h"
#include "engine/input/pointer_events.h"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    VANTOR_CLASS(Selectable, Component, "Engine.Selectable")

  public:
    void Awake() override;
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    Graphic* targetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    Color normalColor{1, 1, 1, 1}, highlightedColor{0.96f, 0.96f, 0.96f, 1}, pressedColor{0.78f, 0.78f, 0.78f, 1},
        disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool IsInteractable() const;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;

  protected:
    void Tint();
    Ref<Graphic> target_;
    bool interactable_ = true, pressed_ = false, over_ = false;
};

template <class C>
void Selectable::Describe(C& c) {
    // Stored under the names the scripts use; scripts go through the setters, which tint.
    c.Field("interactable", &Selectable::interactable_).NotScripted();
    c.Field("targetGraphic", &Selectable::target_).NotScripted();
    c.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    c.Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic);
    c.Method("IsInteractable", &Selectable::IsInteractable);
}

class Button : public Selectable, public IPointerClickHandler {
    VANTOR_CLASS(Button, Selectable, "Engine.Button")

  public:
    /// Raised on a click while interactable.
    Event<> onClick;
    void OnPointerClick(PointerEventData&) override;
};

template <class C>
void Button::Describe(C& c) {
    c.Event("onClick", &Button::onClick);
}

class Toggle : public Selectable, public IPointerClickHandler {
    VANTOR_CLASS(Toggle, Selectable, "Engine.Toggle")

  public:
    bool isOn() const { return on_; }
    void SetIsOn(bool on);
    /// Sets the state without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return mark_.Get(); }
    void SetGraphic(Graphic* g);
    Event<bool> onValueChanged;
    void OnPointerClick(PointerEventData&) override;
    /// The mark follows the state that the scene or the template stored.
    void Awake() override;

  private:
    bool on_ = true;
    Ref<Graphic> mark_;
};

template <class C>
void Toggle::Describe(C& c) {
    c.Field("isOn", &Toggle::on_).NotScripted();  // scripts go through the setters, which show the mark
    c.Field("graphic", &Toggle::mark_).NotScripted();
    c.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn);
    c.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    c.Property("graphic", &Toggle::graphic, &Toggle::SetGraphic);
    c.Event("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace engine
