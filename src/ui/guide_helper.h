#pragma once
// The tutorial overlay: darkens the interface except a hole over one target, shrinks the hole from the whole
// canvas down to the target, tells the scripts whether a tap landed inside, and lets taps inside reach what lies
// beneath (the target, the interface under the pointer, or the map's pointer input). The darkening is two cover
// images whose materials cut the hole; this component feeds their shader properties. Sits on an interface object
// whose parent carries a canvas; the parent and its own parent have rectangles.
#include <array>
#include <memory>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_events.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "script/function.h"

namespace vantor {

class UIGuideHelper : public engine::Component,
                      public engine::IPointerClickHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
    VANTOR_CLASS(UIGuideHelper, engine::Component, "UIGuideHelper")

  public:
    /// The invalid-position marker of `NeedRefreshPos`.
    static constexpr engine::Vector3 kNoPosition{9999999, 9999999, 9999999};

    void Start() override;
    void Update() override;

    /// Stores the Lua function called with true or false for each click.
    void SetClickCallback(script::LuaFunction func) { m_ClickCallback = std::move(func); }
    /// A rectangular hole over the target; isUI false marks a target that stands for a place on the map.
    void FocusOnRect(engine::RectTransform* target, bool isUI);
    /// A rectangular hole over the target.
    void FocusOn(engine::RectTransform* target);
    /// A circular hole over the target.
    void FocusOnCircle(engine::RectTransform* target, bool isUI);
    /// Shrinks the rectangular hole to a dot and forgets the target rectangle (the target object stays).
    void ClearFocus();
    /// The same, forgetting the target object too.
    void ClearFocus_Old();
    /// The last target object.
    engine::SceneObject* GetTarget() const { return m_Target.Get(); }
    /// The canvas-local centre of the last rectangle focus.
    engine::Vector3 GetTargetPos() const { return m_TargetPos; }
    /// Whether the event's pointer lies on the current target.
    bool CheckClickArea(engine::PointerEventData* eventData) const;
    /// Whether x and y equal those of `NeedRefreshPos` exactly.
    bool IsNeedRefreshPosEquals(engine::Vector3 pos) const {
        return pos.x == m_needRefreshPos.x && pos.y == m_needRefreshPos.y;
    }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// The handlers as the scripts call them.
    void ScriptPointerClick(engine::PointerEventData* e) {
        if (e) OnPointerClick(*e);
    }
    void ScriptPointerDown(engine::PointerEventData* e) {
        if (e) OnPointerDown(*e);
    }
    void ScriptPointerUp(engine::PointerEventData* e) {
        if (e) OnPointerUp(*e);
    }

    /// The parent's canvas (looked up once).
    engine::Canvas* canvas();
    engine::Vector3 NeedRefreshPos() const { return m_needRefreshPos; }
    engine::Image* rectCoverImage() const { return m_RectCoverImage.Get(); }
    void SetRectCoverImage(engine::Image* i) { m_RectCoverImage = i; }
    engine::Image* circleCoverImage() const { return m_CircleCoverImage.Get(); }
    void SetCircleCoverImage(engine::Image* i) { m_CircleCoverImage = i; }
    bool isCanClick() const { return m_isCanClick; }
    void SetIsCanClick(bool v) { m_isCanClick = v; }
    float Speed() const { return m_speed; }
    void SetSpeed(float v) { m_speed = v; }

    // Read by tests and tools.

  private:
    enum class Kind { Click, Down, Up };
    engine::Vector2 CanvasPos(engine::Vector3 p);
    engine::Vector4 Corrected(engine::Vector2 centre) const;
    engine::Material* CoverMaterial(engine::Image* image, bool circle);
    void WriteFrame(engine::Material* m);
    void CallBack(bool inside);
    void PassEvent(engine::PointerEventData& e, Kind kind);

    engine::Ref<engine::SceneObject> m_Target;
    engine::Ref<engine::RectTransform> m_targetRectTrans;
    std::shared_ptr<engine::Material> m_RectMaterial, m_CircleMaterial;
    float m_Radius = 0, m_CurrentRadius = 0;
    float m_OffsetX = 0, m_OffsetY = 0;
    float m_CurrentX = 0, m_CurrentY = 0;
    engine::Vector3 m_TargetPos{0};
    bool isClickUI = true;
    bool m_isCanClick = true;
    float m_speed = 0.001f;
    std::array<engine::Vector3, 4> m_Corners{};
    engine::Ref<engine::Canvas> m_Canvas;
    script::LuaFunction m_ClickCallback;
    engine::Vector3 m_needRefreshPos = kNoPosition;
    engine::Ref<engine::Image> m_RectCoverImage, m_CircleCoverImage;
    float xVelocity = 0, yVelocity = 0, shrinkVelocity = 0;
};

/// The engine's critically damped smoothing towards `target` (no speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// Equality within the float's resolution at the values' size.
bool Approximately(float a, float b);

template <class C>
void UIGuideHelper::Describe(C& c) {
    c.Field("m_RectCoverImage", &UIGuideHelper::m_RectCoverImage).NotScripted();
    c.Field("m_CircleCoverImage", &UIGuideHelper::m_CircleCoverImage).NotScripted();
    c.Field("m_isCanClick", &UIGuideHelper::m_isCanClick).NotScripted();
    c.Field("m_speed", &UIGuideHelper::m_speed).NotScripted();
    c.Method("SetClickCallback", &UIGuideHelper::SetClickCallback);
    c.Method("FocusOn", &UIGuideHelper::FocusOn);
    c.Method("FocusOnRect", &UIGuideHelper::FocusOnRect);
    c.Method("FocusOnCircle", &UIGuideHelper::FocusOnCircle);
    c.Method("GetTarget", &UIGuideHelper::GetTarget);
    c.Method("GetTargetPos", &UIGuideHelper::GetTargetPos);
    c.Method("ClearFocus", &UIGuideHelper::ClearFocus);
    c.Method("ClearFocus_Old", &UIGuideHelper::ClearFocus_Old);
    c.Method("OnPointerClick", &UIGuideHelper::ScriptPointerClick);
    c.Method("OnPointerDown", &UIGuideHelper::ScriptPointerDown);
    c.Method("OnPointerUp", &UIGuideHelper::ScriptPointerUp);
    c.Method("CheckClickArea", &UIGuideHelper::CheckClickArea);
    c.Method("IsNeedRefreshPosEquals", &UIGuideHelper::IsNeedRefreshPosEquals);
    c.Property("canvas", &UIGuideHelper::canvas);
    c.Property("NeedRefreshPos", &UIGuideHelper::NeedRefreshPos);
    c.Property("rectCoverImage", &UIGuideHelper::rectCoverImage, &UIGuideHelper::SetRectCoverImage);
    c.Property("circleCoverImage", &UIGuideHelper::circleCoverImage, &UIGuideHelper::SetCircleCoverImage);
    c.Property("isCanClick", &UIGuideHelper::isCanClick, &UIGuideHelper::SetIsCanClick);
    c.Property("Speed", &UIGuideHelper::Speed, &UIGuideHelper::SetSpeed);
}

}  // namespace vantor
