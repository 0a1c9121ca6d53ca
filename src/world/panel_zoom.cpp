/*
 * Zooms and moves a canvas panel by touch while holding a chosen screen point still. Start finds
 * the camera and the panel; each Update compares the touch count with the previous frame's to tell
 * a new gesture from a continuing one. A pinch computes its scale from the scale and finger
 * distance recorded at its start, so errors don't build up. The panel is then shifted by how far
 * the held point moved in local units, times the new scale.
 */
#include "world/panel_zoom.h"

#include <limits>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "world/panel_local_point.h"

namespace vantor {
namespace {

engine::Camera* SceneCamera() {
    auto* o = engine::SceneObject::FindWithTag("SceneCamera");
    return o ? o->GetComponent<engine::Camera>() : nullptr;
}

engine::Vector2 Mid(engine::Vector2 a, engine::Vector2 b) {
    return (a + b) * 0.5f;
}

engine::Vector2 Scale2(const engine::RectTransform& t) {
    engine::Vector3 s = t.transform()->localScale();
    return {s.x, s.y};
}

// The engine's clamp: raised to the lower bound when below it, else lowered to the upper bound when above it.
float ClampLowFirst(float v, float lo, float hi) {
    // KeepOver passes a lower bound above the upper one when the scaled panel is smaller than the
    // frame; std::clamp is undefined for such bounds.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

// Limits the position so that a panel larger than the frame keeps covering it: 1000 wide at scale
// 2 in a frame of 1500 may sit from -500 to 0.
engine::Vector2 ScaleByTwoFinger::KeepOver(engine::Vector2 pos, float scale, engine::Vector2 panelSize,
                                           engine::Vector2 frameSize) {
    return {ClampLowFirst(pos.x, -(scale * panelSize.x - frameSize.x), 0),
            ClampLowFirst(pos.y, -(scale * panelSize.y - frameSize.y), 0)};
}

void ScaleByTwoFinger::Start() {
    _camera = SceneCamera();
    _t = sceneObject()->GetComponent<engine::RectTransform>();
    auto* frame = engine::SceneObject::Find("Scene/SceneForm");
    auto* frameRect = frame ? frame->GetComponent<engine::RectTransform>() : nullptr;
    // The frame is measured once, here, and Place uses this size from then on.
    if (frameRect) _parentRect = frameRect->rect();
}

// The answer depends on the panel's present scale and position, so one screen point read before
// and after a scale change gives two local points. Callers check _t first.
engine::Vector2 ScaleByTwoFinger::Local(engine::Vector2 screen) const {
    return LocalPointOrZero(*_t.Get(), screen, _camera.Get());
}

// Reads the scale from the transform, so the new scale must be set before this call.
void ScaleByTwoFinger::Place(engine::Vector2 pos) {
    auto* t = _t.Get();
    engine::Rect r = t->rect();
    t->SetAnchoredPosition(
        KeepOver(pos, t->transform()->localScale().x, {r.width, r.height}, {_parentRect.width, _parentRect.height}));
}

void ScaleByTwoFinger::Update() {
    auto* t = _t.Get();
    if (!_enbaleScale || !t) return;
    auto& in = engine().Get<engine::InputState>();
    int n = in.touchCount();
    if (n == 2) {
        engine::Vector2 p0 = in.GetTouch(0).position, p1 = in.GetTouch(1).position;
        _start1 = Local(p0);
        _start2 = Local(p1);
        if (_priorInputCount == 2) {
            // A continuing pinch measures from where the fingers first landed, so the zoom stays
            // centred there and moving both fingers together does not pan.
            _start1 = Local(m_pos1);
            _start2 = Local(m_pos2);
        } else {
            _touchScale = Scale2(*t);
            _touchPos = t->anchoredPosition();
            _touchLength = glm::distance(p0, p1);
            m_pos1 = p0;
            m_pos2 = p1;
        }
        engine::Vector2 a = Mid(_start1, _start2);
        float d = glm::distance(p0, p1);
        constexpr float tiny = std::numeric_limits<float>::denorm_min();
        if (d <= tiny || _touchLength <= tiny) return;  // fingers on one pixel: the next frame begins again
        // Fingers that start 200 apart at scale 1 and spread to 300 give 1.5, before the limits.
        float s = std::clamp(d * _touchScale.x / _touchLength, MinScale, MaxScale);
        t->transform()->SetLocalScale({s, s, 1});
        engine::Vector2 b = Mid(Local(m_pos1), Local(m_pos2));
        // With the panel at 0 and the held point at 100, going from scale 1 to 2 changes its local
        // place from 100 to 50; the shift 2 × (50 − 100) = −100 puts it back under 100.
        Place(t->anchoredPosition() + s * (b - a));
    } else if (n <= 1) {
        float scale = t->transform()->localScale().x;
        // With fewer than two fingers down, a scale outside the bounds drifts back by half a
        // percent a frame; 0 means it is within them.
        float factor = scale > MaxScale ? 0.995f : scale < MinScale2 ? 1.005f : 0;
        if (factor != 0) {
            // Still the starting points of the last pinch, so the drift keeps the same centre.
            engine::Vector2 c = Mid(m_pos1, m_pos2);
            engine::Vector2 a = Local(c);
            t->transform()->SetLocalScale(t->transform()->localScale() * factor);
            engine::Vector2 b = Local(c);
            Place(t->anchoredPosition() + (b - a) * t->transform()->localScale().x);
        }
    }
    // Three or more touches change nothing but are counted, so going back to two begins a new
    // pinch.
    _priorInputCount = n;
}

// Holds the screen's centre still, as far as Place allows. scaleVal is not limited here; while
// scaling is enabled, Update eases a value outside the bounds back.
void ScaleByTwoFinger::CenterScaleTo(float scaleVal) {
    auto* t = _t.Get();
    if (!t) return;
    const auto& dev = engine().device();
    engine::Vector2 c{static_cast<float>(dev.screenWidth) / 2, static_cast<float>(dev.screenHeight) / 2};
    engine::Vector2 a = Local(c);
    t->transform()->SetLocalScale({scaleVal, scaleVal, 1});
    engine::Vector2 b = Local(c);
    Place(t->anchoredPosition() + (b - a) * scaleVal);
}

void PinchZoom::Start() {
    _camera = SceneCamera();
    _t = sceneObject()->GetComponent<engine::RectTransform>();
}

engine::Vector2 PinchZoom::Local(engine::Vector2 screen) const {
    return LocalPointOrZero(*_t.Get(), screen, _camera.Get());
}

// Measured in the parent, so moving the panel does not alter the reading. Without a parent
// rectangle it is always zero, and a one-finger drag leaves the panel where it is.
engine::Vector2 PinchZoom::ParentLocal(engine::Vector2 screen) const {
    auto* parent = _t->transform()->parent();
    auto* rect = parent ? parent->sceneObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? LocalPointOrZero(*rect, screen, _camera.Get()) : engine::Vector2(0);
}

void PinchZoom::Update() {
    auto* t = _t.Get();
    if (!t) return;
    auto& in = engine().Get<engine::InputState>();
    int n = in.touchCount();
    if (n == 1) {
        engine::Vector2 q = ParentLocal(in.GetTouch(0).position);
        engine::Vector2 pos = t->anchoredPosition();
        // Records the gap between finger and panel when a drag begins, also when one of two
        // fingers lifts, so the panel does not jump. Finger at 120 and panel at 20 give 100; the
        // finger at 150 then puts the panel at 50.
        if (_priorInputCount != 1) {
            _x = q.x - pos.x;
            _y = q.y - pos.y;
        }
        _midPoint = q;
        t->SetAnchoredPosition({q.x - _x, q.y - _y});
    } else if (n == 2) {
        engine::Vector2 p0 = in.GetTouch(0).position, p1 = in.GetTouch(1).position;
        _start1 = Local(p0);
        _start2 = Local(p1);
        if (_priorInputCount != 2) {
            _touchScale = Scale2(*t);
            _touchPos = t->anchoredPosition();
            _touchLength = glm::distance(p0, p1);
        }
        engine::Vector2 a = Mid(_start1, _start2);
        if (_touchLength == 0) return;  // the next two-finger frame begins the pinch again
        float s = std::clamp(glm::distance(p0, p1) * _touchScale.x / _touchLength, MinScale, MaxScale);
        t->transform()->SetLocalScale({s, s, 1});
        engine::Vector2 b = Mid(Local(p0), Local(p1));
        engine::Vector2 pos = t->anchoredPosition() + (b - a) * s;
        engine::Vector2 q0 = ParentLocal(p0), q1 = ParentLocal(p1);
        // Adds the movement of the fingers' midpoint since the last frame, so a pinch also pans.
        // On a pinch's first frame pp3 and pp4 are not yet from this gesture and must not be used.
        if (_priorInputCount == 2) pos += Mid(q0, q1) - Mid(pp3, pp4);
        t->SetAnchoredPosition(pos);
        pp3 = q0;
        pp4 = q1;
    }
    _priorInputCount = n;
}

}  // namespace vantor
