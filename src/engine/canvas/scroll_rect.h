#pragma once
// A scroll view: its content moves under a drag or the wheel within a viewport (its own rectangle when none is
// set; a mask on the viewport clips the content). Elastic content stretches past its edges and springs back;
// clamped content stops at them; released content keeps its speed and slows down.
#include "engine/canvas/rect_transform.h"
#include "engine/core/event.h"
#include "engine/input/pointer_events.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    VANTOR_CLASS(ScrollRect, Component, "Engine.ScrollRect")

  public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* r) { content_ = r; }
    RectTransform* viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* r) { viewport_ = r; }
    bool horizontal = true;
    bool vertical = true;
    int movementType = static_cast<int>(MovementType::Elastic);
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Vector2 velocity{0};
    /// 0 to 1 along each axis: 0 at the left and bottom, 1 at the right and top.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
    void StopMovement() { velocity = Vector2(0); }
    Event<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

  private:
    RectTransform* View() const;
    /// The content's and the view's rectangles in the view's space.
    bool Bounds(Rect& view, Rect& content) const;
    /// How far the content must move to be back within the view after moving by `delta`.
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    std::optional<Vector2> LocalPointer(const PointerEventData& e) const;
    Ref<RectTransform> content_, viewport_;
    Vector2 pointerStart_{0}, contentStart_{0}, previous_{0};
    bool dragging_ = false;
};

template <class C>
void ScrollRect::Describe(C& c) {
    c.Field("content", &ScrollRect::content_).NotScripted();  // scripts go through the properties
    c.Field("viewport", &ScrollRect::viewport_).NotScripted();
    c.Property("content", &ScrollRect::content, &ScrollRect::SetContent);
    c.Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport);
    c.Field("horizontal", &ScrollRect::horizontal);
    c.Field("vertical", &ScrollRect::vertical);
    c.Field("movementType", &ScrollRect::movementType);
    c.Field("elasticity", &ScrollRect::elasticity);
    c.Field("inertia", &ScrollRect::inertia);
    c.Field("decelerationRate", &ScrollRect::decelerationRate);
    c.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    c.Field("velocity", &ScrollRect::velocity).NotStored();
    c.Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition);
    c.Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
               &ScrollRect::SetHorizontalNormalizedPosition);
    c.Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
               &ScrollRect::SetVerticalNormalizedPosition);
    c.Method("StopMovement", &ScrollRect::StopMovement);
    c.Event("onValueChanged", &ScrollRect::onValueChanged);
    c.Enum("MovementType", {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
}

}  // namespace engine
