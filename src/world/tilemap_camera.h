#pragma once
// The world map's camera component: pinch zoom of the field of view within limits with a spring back into a
// resting band, moves to a map point (at once or with a half-second glide), and the hub of the map events that
// the scripts subscribe to. Steps are counted in frames, not in time.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "world/method_callback.h"

namespace vantor {

class TilemapCamera : public engine::Component {
    VANTOR_CLASS(TilemapCamera, engine::Component, "TilemapCamera")

  public:
    /// A map event: one world position.
    using OnPositionChange = std::function<void(engine::Vector3)>;

    void Start() override;
    void Update() override;

    void SetClickEvent(OnPositionChange a) { m_ClickEvent = std::move(a); }
    void SetBeginDrag(OnPositionChange a) { m_BeginDrag = std::move(a); }
    /// Replaces the end-drag slot (a setter, whatever its name says).
    void SendEndDrag(OnPositionChange a) { m_EndDrag = std::move(a); }
    void SetFocusPositionChange(OnPositionChange a) { m_FocusPositionChange = std::move(a); }
    void OnClick(engine::Vector3 p) { Raise(m_ClickEvent, p); }
    void OnBeginDrag(engine::Vector3 p) { Raise(m_BeginDrag, p); }
    void OnEndDrag(engine::Vector3 p) { Raise(m_EndDrag, p); }
    void FocusWorldPoint(engine::Vector3 p) { Raise(m_FocusPositionChange, p); }
    /// Looks at `pos` through `m_CameraOffset`, keeping the camera's z; with `anim` over 0.5 s.
    void MoveTo(engine::Vector3 pos, bool anim);
    /// Even-odd test in the x-y plane; an empty polygon holds nothing.
    static bool IsPointInPolygon(engine::Vector3 point, const std::vector<engine::Vector3>& polygon);
    /// One zoom step for a touch count and positions (what Update runs); exposed for the pure tests.
    void ZoomStep(int touchCount, engine::Vector2 p0, engine::Vector2 p1);

    float m_FollowSpeed = 5, m_ScrollSpeed = 10, m_DragSpeed = 15;
    bool m_AllowTouch = true, m_AllowScale = true, m_AllowDrag = true;
    std::vector<engine::Vector3> m_LimitBounds;
    engine::Vector3 m_CameraOffset{0, -13.5f, 0};
    float m_MobileScrollSpeedParam = 1;
    float decelerationRate = 0.1f, standPivot = 60, minPivot = 50, maxPivot = 70, minScale = 40, maxScale = 80;

    engine::Camera* camera() const { return m_Camera.Get(); }

  private:
    static void Raise(const OnPositionChange& f, engine::Vector3 p) {
        if (f) f(p);
    }
    engine::Routine Glide(engine::Vector3 target);

    engine::Ref<engine::Transform> m_Trans;
    engine::Ref<engine::Camera> m_Camera;
    int _priorInputCount = 0;
    float m_lastDistance = 0;
    engine::Vector2 m_pos1{0}, m_pos2{0};
    OnPositionChange m_FocusPositionChange, m_BeginDrag, m_EndDrag, m_ClickEvent;
};

template <class C>
void TilemapCamera::Describe(C& c) {
    c.Field("m_FollowSpeed", &TilemapCamera::m_FollowSpeed).Bind("FollowSpeed");
    c.Field("m_ScrollSpeed", &TilemapCamera::m_ScrollSpeed).Bind("ScrollSpeed");
    c.Field("m_DragSpeed", &TilemapCamera::m_DragSpeed).Bind("DragSpeed");
    c.Field("m_AllowTouch", &TilemapCamera::m_AllowTouch).Bind("AllowTouch");
    c.Field("m_AllowScale", &TilemapCamera::m_AllowScale).Bind("AllowScale");
    c.Field("m_AllowDrag", &TilemapCamera::m_AllowDrag).Bind("AllowDrag");
    c.Field("m_LimitBounds", &TilemapCamera::m_LimitBounds).Bind("LimitBounds");
    c.Field("m_CameraOffset", &TilemapCamera::m_CameraOffset).Bind("CameraOffset");
    c.Field("m_MobileScrollSpeedParam", &TilemapCamera::m_MobileScrollSpeedParam).Bind("MobileScrollSpeedParam");
    c.Field("decelerationRate", &TilemapCamera::decelerationRate);
    c.Field("standPivot", &TilemapCamera::standPivot);
    c.Field("minPivot", &TilemapCamera::minPivot);
    c.Field("maxPivot", &TilemapCamera::maxPivot);
    c.Field("minScale", &TilemapCamera::minScale);
    c.Field("maxScale", &TilemapCamera::maxScale);
    c.Method("SetClickEvent", &TilemapCamera::SetClickEvent);
    c.Method("SetClickEvent", &SetMethodCallback<&TilemapCamera::SetClickEvent, TilemapCamera>);
    c.Method("SetBeginDrag", &TilemapCamera::SetBeginDrag);
    c.Method("SetBeginDrag", &SetMethodCallback<&TilemapCamera::SetBeginDrag, TilemapCamera>);
    c.Method("SendEndDrag", &TilemapCamera::SendEndDrag);
    c.Method("SendEndDrag", &SetMethodCallback<&TilemapCamera::SendEndDrag, TilemapCamera>);
    c.Method("SetFocusPositionChange", &TilemapCamera::SetFocusPositionChange);
    c.Method("SetFocusPositionChange", &SetMethodCallback<&TilemapCamera::SetFocusPositionChange, TilemapCamera>);
    c.Method("OnClick", &TilemapCamera::OnClick);
    c.Method("OnBeginDrag", &TilemapCamera::OnBeginDrag);
    c.Method("OnEndDrag", &TilemapCamera::OnEndDrag);
    c.Method("FocusWorldPoint", &TilemapCamera::FocusWorldPoint);
    c.Method("MoveTo", &TilemapCamera::MoveTo, engine::Defaults(true));
    c.Static("IsPointInPolygon", &TilemapCamera::IsPointInPolygon);
}

}  // namespace vantor
