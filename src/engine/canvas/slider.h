#pragma once
// A slider: a value between a minimum and a maximum, shown by a fill rectangle and a handle, set by pressing or
// dragging along the slider's rectangle.
#include "engine/canvas/button.h"
#include "engine/canvas/rect_transform.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    VANTOR_CLASS(Slider, Selectable, "Engine.Slider")

  public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    /// Also brings a stored value within the stored range.
    void OnEnable() override;

    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool w);
    float value() const { return value_; }
    /// Clamps (and rounds with whole numbers); raises onValueChanged when the value changes.
    void SetValue(float v);
    /// The same without the event.
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    int direction() const { return static_cast<int>(direction_); }
    void SetDirection(int d);
    RectTransform* fillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r);
    Event<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

  private:
    void Set(float v, bool notify);
    void FollowPointer(const PointerEventData& e);
    void UpdateVisuals();
    Ref<RectTransform> fill_, handle_;
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    Direction direction_ = Direction::LeftToRight;
};

template <class C>
void Slider::Describe(C& c) {
    // Stored under the names the scripts use; scripts go through the setters, which clamp and show the value.
    c.Field("minValue", &Slider::min_).NotScripted();
    c.Field("maxValue", &Slider::max_).NotScripted();
    c.Field("wholeNumbers", &Slider::whole_).NotScripted();
    c.Field("value", &Slider::value_).NotScripted();
    c.Field("direction", &Slider::direction_).NotScripted();
    c.Field("fillRect", &Slider::fill_).NotScripted();
    c.Field("handleRect", &Slider::handle_).NotScripted();
    c.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
    c.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
    c.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
    c.Property("value", &Slider::value, &Slider::SetValue);
    c.Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue);
    c.Property("direction", &Slider::direction, &Slider::SetDirection);
    c.Property("fillRect", &Slider::fillRect, &Slider::SetFillRect);
    c.Property("handleRect", &Slider::handleRect, &Slider::SetHandleRect);
    c.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    c.Event("onValueChanged", &Slider::onValueChanged);
    c.Enum("Direction", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
}

}  // namespace engine
