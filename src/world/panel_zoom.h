#pragma once
// Two-finger zoom of scenes shown as a large interface panel (a rectangle inside a canvas drawn by the camera
// tagged "SceneCamera"). Both change the panel's scale and move its anchored position so that the content under
// the fingers stays put. Finger positions are screen pixels; local points are in a rectangle's own plane.
//
// ScaleByTwoFinger zooms between MinScale and MaxScale about where the pinch began, keeps the panel over the
// scene frame ("Scene/SceneForm"), and springs the scale back by 0.5 % a frame (counted in frames) when the
// fingers lift. PinchZoom drags with one finger and zooms between 0.6 and 6 with two, without bounds.
#include "engine/canvas/rect_transform.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace vantor {

class ScaleByTwoFinger : public engine::Component {
    VANTOR_CLASS(ScaleByTwoFinger, engine::Component, "ScaleByTwoFinger")

  public:
    void Start() override;
    void Update() override;
    /// Sets the scale to (scaleVal, scaleVal, 1) about the screen centre; the scale itself is not bounded.
    void CenterScaleTo(float scaleVal);
    bool EnableScale() const { return _enbaleScale; }
    void SetEnableScale(bool v) { _enbaleScale = v; }

    float MaxScale = 1;
    float MaxScale2 = 1.1f;
    float MinScale = 0.6f;
    float MinScale2 = 0.65f;

    /// An anchored position kept so that the panel covers the frame (x in [−(s·w − W), 0], y likewise).
    static engine::Vector2 KeepOver(engine::Vector2 pos, float scale, engine::Vector2 panelSize,
                                    engine::Vector2 frameSize);

  private:
    engine::Vector2 Local(engine::Vector2 screen) const;
    void Place(engine::Vector2 pos);

    bool _enbaleScale = true;
    engine::Ref<engine::RectTransform> _t;
    engine::Ref<engine::Camera> _camera;
    engine::Rect _parentRect;
    int _priorInputCount = 0;
    engine::Vector2 m_pos1{0}, m_pos2{0};
    engine::Vector2 _start1{0}, _start2{0};
    engine::Vector2 _touchScale{1}, _touchPos{0};
    float _touchLength = 0;
};

template <class C>
void ScaleByTwoFinger::Describe(C& c) {
    c.Field("MaxScale", &ScaleByTwoFinger::MaxScale);
    c.Field("MaxScale2", &ScaleByTwoFinger::MaxScale2);
    c.Field("MinScale", &ScaleByTwoFinger::MinScale);
    c.Field("MinScale2", &ScaleByTwoFinger::MinScale2);
    c.Field("_enbaleScale", &ScaleByTwoFinger::_enbaleScale).NotScripted();
    c.Property("EnableScale", &ScaleByTwoFinger::EnableScale, &ScaleByTwoFinger::SetEnableScale);
    c.Method("CenterScaleTo", &ScaleByTwoFinger::CenterScaleTo);
}

class PinchZoom : public engine::Component {
    VANTOR_CLASS(PinchZoom, engine::Component, "PinchZoom")

  public:
    void Start() override;
    void Update() override;

    float MaxScale = 6;
    float MinScale = 0.6f;

  private:
    engine::Vector2 Local(engine::Vector2 screen) const;
    engine::Vector2 ParentLocal(engine::Vector2 screen) const;

    engine::Ref<engine::RectTransform> _t;
    engine::Ref<engine::Camera> _camera;
    int _priorInputCount = 0;
    float _x = 0, _y = 0;
    engine::Vector2 _start1{0}, _start2{0};
    engine::Vector2 _touchScale{1}, _touchPos{0};
    float _touchLength = 0;
    engine::Vector2 pp3{0}, pp4{0};
    engine::Vector2 _midPoint{0};
};

template <class C>
void PinchZoom::Describe(C& c) {
    c.NotScripted();
    c.Field("MaxScale", &PinchZoom::MaxScale);
    c.Field("MinScale", &PinchZoom::MinScale);
}

}  // namespace vantor
