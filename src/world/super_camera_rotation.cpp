// The orbit camera's rotation input: the gate, the pointer, touch and joystick rotation, the rotate keys, and the
// idle returns to the origin or behind the target.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "world/super_camera.h"
#include "world/super_camera_math.h"

namespace vantor {

using engine::InputState;
using engine::TouchPhase;
using engine::Vector2;

namespace {
bool Is(const engine::Touch& t, TouchPhase p) {
    return t.phase == static_cast<int>(p);
}
float Invert(bool on) {
    return on ? -1.f : 1.f;
}
}  // namespace

bool SuperCamera::RotationGate(bool cursorLocked) const {
    if (!_controllable || !allowRotation) return false;
    auto& in = engine().Get<InputState>();
    return useJoystick || (mouseLook && (cursorLocked || !disableWhileUnlocked)) ||
           (allowRotationLeft && in.GetMouseButton(0)) || (allowRotationMiddle && in.GetMouseButton(2)) ||
           (allowRotationRight && in.GetMouseButton(1)) || (allowTouch && in.touchCount() > 0);
}

void SuperCamera::PointerRotation(bool cursorLocked) {
    auto& in = engine().Get<InputState>();
    _returnTimer = 0;
    _userInControl = true;
    Vector2 amount{0};  // yaw, pitch
    if (allowTouch && engine().device().IsMobile()) {
        TouchRotation(amount);
    } else {
        bool look = mouseLook && (cursorLocked || !disableWhileUnlocked);
        if (look || (in.GetMouseButton(0) && allowRotationLeft) || (in.GetMouseButton(2) && allowRotationMiddle) ||
            (in.GetMouseButton(1) && allowRotationRight)) {
            amount.x = in.GetAxis(mouseHorizontalAxis) * rotationSensitivity.x;
            amount.y = in.GetAxis(mouseVerticalAxis) * rotationSensitivity.y;
        }
    }
    if (useJoystick) {
        amount.x += in.GetAxis(joystickHorizontalAxis) * joystickSensitivity.x;
        amount.y += in.GetAxis(joystickVerticalAxis) * joystickSensitivity.y;
    }
    _angle.x += amount.x * Invert(invertRotationX);
    _angle.y = std::clamp(_angle.y - amount.y * Invert(invertRotationY), minAngle, maxAngle);
    orbit::ClampAngle(_angle);
    StoreOriginAndRotateObjects();
}

// Swipe and drag act on one finger, the two-finger turn on two; the swipe and the turn add to the angles at once,
// the drag gives input amounts like the mouse.
void SuperCamera::TouchRotation(Vector2& amount) {
    auto& in = engine().Get<InputState>();
    const auto& touches = in.touches();
    float now = static_cast<float>(engine().time().time);
    switch (mobileRotationType) {
        case RotationControlType::Swipe: {
            if (touches.size() != 1) break;
            const auto& t = touches[0];
            if (Is(t, TouchPhase::Began)) {
                _mobileSwipeStart = t.position;
                _mobileSwipeStartTime = now;
                _mobileSwipe = true;
            } else if (Is(t, TouchPhase::Moved) || Is(t, TouchPhase::Stationary)) {
                if (now - _mobileSwipeStartTime > mobileSwipeActiveTime) _mobileSwipe = false;
            } else if (Is(t, TouchPhase::Ended) && _mobileSwipe) {
                Vector2 step = orbit::SwipeSteps(_mobileSwipeStart, t.position, mobileSwipeMinDistance);
                _angle.x += mobileSwipeRotationAmount.x * step.x * Invert(invertRotationX);
                _angle.y += mobileSwipeRotationAmount.y * step.y * Invert(invertRotationY);
                _mobileSwipe = false;
            }
            break;
        }
        case RotationControlType::TwoTouchRotate: {
            if (touches.size() != 2) break;
            const auto &a = touches[0], &b = touches[1];
            float angle = orbit::FingerAngle(a.position, b.position);
            if (Is(a, TouchPhase::Began) || Is(b, TouchPhase::Began)) {
                _mobileAngle = angle;
            } else if (Is(a, TouchPhase::Moved) || Is(b, TouchPhase::Moved)) {
                _angle.x += orbit::FingerTurn(_mobileAngle, angle);
                _mobileAngle = angle;
            }
            break;
        }
        case RotationControlType::Drag: {
            if (touches.size() != 1) break;
            const auto& t = touches[0];
            if (Is(t, TouchPhase::Began)) {
                _touchTimer = 0;
            } else if (Is(t, TouchPhase::Moved) || Is(t, TouchPhase::Stationary)) {
                if (_touchTimer >= mobileRotationDelay) {
                    amount = t.deltaPosition * touchSensitivity;
                } else {
                    _touchTimer += dt();
                }
            }
            break;
        }
    }
}

void SuperCamera::StoreOriginAndRotateObjects() {
    auto& in = engine().Get<InputState>();
    bool b0 = in.GetMouseButton(0), b1 = in.GetMouseButton(1), b2 = in.GetMouseButton(2);
    if (in.GetKey(setOriginKey) || (setOriginLeft && b0) || (setOriginMiddle && b2) || (setOriginRight && b1))
        originRotation = _angle;
    if (rotateObjects &&
        (mouseLook || (rotateObjectsLeft && b0) || (rotateObjectsMiddle && b2) || (rotateObjectsRight && b1)))
        RotateObjects();
}

void SuperCamera::KeyRotation() {
    auto& in = engine().Get<InputState>();
    _returnTimer = 0;
    _userInControl = true;
    bool left = in.GetKey(keyRotateLeft), right = in.GetKey(keyRotateRight);
    bool up = in.GetKey(keyRotateUp), down = in.GetKey(keyRotateDown);
    float h = left && right ? 0.f : (left ? 1.f : (right ? -1.f : 0.f));
    float v = up && down ? 0.f : (up ? -1.f : (down ? 1.f : 0.f));
    // Per frame, not scaled by the frame time.
    _angle.x += h * rotationKeySensitivity.x * Invert(invertRotationX);
    _angle.y = std::clamp(_angle.y - v * rotationKeySensitivity.y * Invert(invertRotationY), minAngle, maxAngle);
    orbit::ClampAngle(_angle);
}

// The returns set the wanted angles at once; the late step eases towards them. With both returns on, the idle
// timer grows twice a frame.
void SuperCamera::IdleStep() {
    auto& in = engine().Get<InputState>();
    _userInControl = false;
    if (in.GetKey(setOriginKey)) originRotation = _angle;
    if (returnToOrigin) {
        if (_returnTimer >= returnDelay) {
            if (!returnToOriginOnKey || in.GetKey(returnToOriginKey)) _angle = originRotation;
        } else {
            _returnTimer += dt();
        }
    }
    if (target && stayBehindTarget) {
        if (_returnTimer >= returnDelay) {
            if (!stayBehindTargetOnKey || in.GetKey(stayBehindTargetKey)) _angle.x = target->eulerAngles().y;
        } else {
            _returnTimer += dt();
        }
    }
}

}  // namespace vantor
