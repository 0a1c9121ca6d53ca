// The orbit camera's zoom, pan and follow, the distance fading of listed renderers, and the restoring of
// materials that the see-through fading touched.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "world/super_camera.h"
#include "world/super_camera_math.h"

namespace vantor {

using engine::InputState;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {
bool Is(const engine::Touch& t, TouchPhase p) {
    return t.phase == static_cast<int>(p);
}
// Made once: the name is too long to be kept without an allocation.
const std::string kScrollWheel = "Mouse ScrollWheel";
}  // namespace

// A pinch keeps its start distance while the fingers move, so it zooms every frame while beyond the dead zone.
float SuperCamera::TouchZoomInput() {
    const auto& touches = engine().Get<InputState>().touches();
    if (touches.size() != 2) return 0;
    zoomSpeed = mobileZoomSpeed;  // the setting itself changes, and stays so
    const auto &a = touches[0], &b = touches[1];
    float d = glm::length(a.position - b.position);
    bool began = Is(a, TouchPhase::Began) || Is(b, TouchPhase::Began);
    bool resting = Is(a, TouchPhase::Stationary) && Is(b, TouchPhase::Stationary);
    if (began || resting) {
        _touchDistance = d;
        return 0;
    }
    if (Is(a, TouchPhase::Moved) || Is(b, TouchPhase::Moved)) {
        float e = d - _touchDistance;
        if (std::abs(e) >= mobileZoomDeadzone) return e;
    }
    return 0;
}

void SuperCamera::Zoom() {
    float s = 0;
    if (_controllable) {
        auto& in = engine().Get<InputState>();
        float c = 0;
        if (allowZoom) c = allowTouch && engine().device().IsMobile() ? TouchZoomInput() : in.GetAxis(kScrollWheel);
        bool keyOut = false;
        if (allowZoomKeys) {
            bool inHeld = in.GetKey(keyZoomIn), outHeld = in.GetKey(keyZoomOut);
            _zoomInTimer = orbit::ZoomKeyTimer(_zoomInTimer, inHeld, dt(), keyZoomDelay);
            _zoomOutTimer = orbit::ZoomKeyTimer(_zoomOutTimer, outHeld, dt(), keyZoomDelay);
            if (inHeld && outHeld) _zoomInTimer = _zoomOutTimer = 0;
            if (in.GetKeyDown(keyZoomIn) || _zoomInTimer >= keyZoomDelay) c = 1;
            keyOut = in.GetKeyDown(keyZoomOut) || _zoomOutTimer >= keyZoomDelay;
        }
        float sign = invertZoom ? -1.f : 1.f;
        // Only the direction of the input counts: every zooming frame moves by one step.
        if (keyOut || c < 0) {
            s = zoomSpeed * sign;
        } else if (c > 0) {
            s = -zoomSpeed * sign;
        }
    }
    distance = std::clamp(distance + s, minDistance, maxDistance);
}

Vector3 SuperCamera::TouchPan() {
    const auto& touches = engine().Get<InputState>().touches();
    if (mobilePanType == PanControlType::Drag) {
        if (static_cast<int>(touches.size()) != mobilePanningTouchCount || touches.empty()) return Vector3(0);
        return {touches[0].deltaPosition.x, 0, touches[0].deltaPosition.y};
    }
    if (touches.empty()) return Vector3(0);
    const auto& t = touches[0];
    float now = static_cast<float>(engine().time().time);
    if (Is(t, TouchPhase::Began)) {
        _mobilePanSwipeStart = t.position;
        _mobilePanSwipeStartTime = now;
        _mobilePanSwipe = true;
    } else if (Is(t, TouchPhase::Moved) || Is(t, TouchPhase::Stationary)) {
        if (now - _mobilePanSwipeStartTime > mobilePanSwipeActiveTime) _mobilePanSwipe = false;
    } else if (Is(t, TouchPhase::Ended) && _mobilePanSwipe) {
        _mobilePanSwipe = false;
        if (now - _mobilePanSwipeStartTime <= mobilePanSwipeActiveTime) {
            Vector2 step = orbit::SwipeSteps(_mobilePanSwipeStart, t.position, mobilePanSwipeMinDistance);
            return {step.x * mobilePanSwipeDistance.x, 0, step.y * mobilePanSwipeDistance.y};
        }
    }
    return Vector3(0);
}

Vector3 SuperCamera::MouseKeyPan() const {
    auto& in = engine().Get<InputState>();
    const auto& dev = engine().device();
    float w = static_cast<float>(dev.screenWidth), h = static_cast<float>(dev.screenHeight);
    Vector3 m = in.mousePosition();
    bool inside = engine::Rect{0, 0, w, h}.Contains({m.x, m.y});
    bool edge = inside && allowEdgeMovement;
    Vector3 p(0);
    if ((edge && m.y >= h - edgePadding) || (in.GetKey(keyMoveUp) && allowEdgeKeys)) {
        p.z = -scrollSpeed;
    } else if ((edge && m.y <= edgePadding) || (in.GetKey(keyMoveDown) && allowEdgeKeys)) {
        p.z = scrollSpeed;
    }
    if ((edge && m.x <= edgePadding) || (in.GetKey(keyMoveLeft) && allowEdgeKeys)) {
        p.x = scrollSpeed;
    } else if ((edge && m.x >= w - edgePadding) || (in.GetKey(keyMoveRight) && allowEdgeKeys)) {
        p.x = -scrollSpeed;
    }
    if (allowMouseDrag && in.GetMouseButton(static_cast<int>(mouseDragButton))) {
        p = {in.GetAxis(mouseHorizontalAxis) * mouseDragSensitivity.x, 0,
             in.GetAxis(mouseVerticalAxis) * mouseDragSensitivity.y};
    }
    return p;
}

void SuperCamera::Pan() {
    if (!_focalPoint || !_controllable || !(allowEdgeMovement || allowEdgeKeys || allowMouseDrag)) return;
    Vector3 p = allowTouch && engine().device().IsMobile() ? TouchPan() : MouseKeyPan();
    engine::Quaternion r = orbit::FromToRotation({0, 0, -1}, _t->forward());
    _focalPoint->SetPosition(_focalPoint->position() + r * p * dt());
    Vector3 f = _focalPoint->position();
    // Exact comparison: any change is reported, in frames where the pan step runs.
    if (_focusPositionChange && f != _lastFocusPosition) {
        _lastFocusPosition = f;
        _focusPositionChange(f);
    }
    if (limitBounds) {
        Vector3 lo = boundOrigin - boundSize / 2.f, hi = boundOrigin + boundSize / 2.f;
        _focalPoint->SetPosition(glm::clamp(_focalPoint->position(), lo, hi));
    }
}

void SuperCamera::Follow() {
    if (!_focalPoint || !target) return;
    bool panning = allowEdgeMovement || allowEdgeKeys || allowMouseDrag;
    if (!(engine().Get<InputState>().GetKey(keyFollowTarget) || lockToTarget || !panning)) return;
    Vector3 o = relativeOffset ? target->rotation() * targetOffset : targetOffset;
    if (smoothOffset) o = _currentOffset + (o - _currentOffset) * engine::Clamp01(smoothOffsetSpeed * dt());
    _currentOffset = o;
    Vector3 g = target->position() + o;
    if (!softTracking) {
        _focalPoint->SetPosition(g);
    } else {
        _focalPoint->SetPosition(
            orbit::SoftTrack(_focalPoint->position(), g, softTrackingRadius, softTrackingSpeed, dt()));
    }
}

void SuperCamera::FadeListedObjects() {
    if (!fadeObjects) return;
    float alpha = std::clamp(_oldDistance - fadeDistance, 0.f, 1.f);
    for (auto& r : objectsToFade) {
        if (!r) continue;
        auto m = r->instanceMaterial();
        if (!m) continue;
        auto c = m->color();
        c.a = alpha;
        m->SetColorMain(c);
    }
}

// At most one restored material leaves the list a frame; those still in the line of sight are left alone.
void SuperCamera::RestoreFadedMaterials() {
    auto active = [&](const engine::Material* m) {
        return std::any_of(_activeFadedMats.begin(), _activeFadedMats.end(),
                           [&](auto& w) { return w.lock().get() == m; });
    };
    std::erase_if(_fadedMats, [](auto& w) { return w.expired(); });
    for (auto it = _fadedMats.begin(); it != _fadedMats.end(); ++it) {
        auto m = it->lock();
        if (active(m.get())) continue;
        auto c = m->color();
        if (c.a == 1) {
            _fadedMats.erase(it);
            return;
        }
        m->SetColorMain(orbit::FadeTowards(c, 1, dt() * collisionFadeSpeed));
    }
}

}  // namespace vantor
