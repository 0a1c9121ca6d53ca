#pragma once
// Press feedback: the element shrinks and sinks a little while pressed. Values the scripts write into the scale
// and offset apply to the next press only; every release puts the defaults back.
#include "engine/core/math.h"
#include "engine/input/pointer_events.h"
#include "engine/scene/component.h"

namespace vantor {

class ButtonScale : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    VANTOR_CLASS(ButtonScale, engine::Component, "ButtonScale")

  public:
    void Start() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    bool IsScale() const { return isScale; }
    void SetIsScale(bool on) { isScale = on; }
    bool pressed() const { return isPointClick; }

    float scaleX = 0.98f, scaleY = 0.98f, offsetX = 0, offsetY = 2;

  private:
    bool Interactable() const;
    bool isScale = true;
    engine::Vector3 curPos{0};
    engine::Vector3 curScale{1};
    bool isPointClick = false;
};

template <class C>
void ButtonScale::Describe(C& c) {
    c.Method("Start", &ButtonScale::Start);
    c.Method("OnPointerDown", &ButtonScale::OnPointerDown);
    c.Method("OnPointerUp", &ButtonScale::OnPointerUp);
    c.Field("scaleX", &ButtonScale::scaleX);
    c.Field("scaleY", &ButtonScale::scaleY);
    c.Field("offsetX", &ButtonScale::offsetX);
    c.Field("offsetY", &ButtonScale::offsetY);
    c.Property("IsScale", &ButtonScale::IsScale, &ButtonScale::SetIsScale);
}

}  // namespace vantor
