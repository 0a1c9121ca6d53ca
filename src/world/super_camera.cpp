/*
 * Sets the camera up around a focal point and runs its input step once a frame. Start seeds the
 * angles, the distance and the offset, creates the focal point and places the camera; Update then
 * advances the glide, picks one kind of rotation step, and goes on to zoom, pan, follow and
 * upkeep. The steps share _angle, distance and _focalPoint.
 */
#include "world/super_camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "world/super_camera_math.h"

namespace vantor {

using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kTweenSeconds = 0.5f;
constexpr const char* kFocalPointName = "SuperCameraFocalPoint";
}  // namespace

SuperCamera::SuperCamera() : shakeCurve(engine::AnimationCurve::EaseInOut(0, 1, 1, 0)) {}

SuperCamera::~SuperCamera() = default;

float SuperCamera::dt() const {
    return engine().time().deltaTime;
}

// The yaw in _angle.x turns about the Y axis and the pitch in _angle.y about the X axis, so the
// two swap places: an _angle of {90, 30} becomes the Euler angles {30, 90, 0}.
Quaternion SuperCamera::OrbitRotation() const {
    Quaternion r = Transform::FromEuler({_angle.y, _angle.x, 0});
    if (useTargetAxis && target) r = target->rotation() * r;
    return r;
}

Vector3 SuperCamera::UpAxis() const {
    if (useTargetAxis && target) return target->TransformDirection({0, 1, 0});
    return {0, 1, 0};
}

// CreateFocalPoint only starts the glide to the target, so the camera is first placed around the
// point where the new object stands.
void SuperCamera::Start() {
    _t = transform();
    _angle = originRotation;
    _oldDistance = distance;
    _currentOffset = targetOffset;
    CreateFocalPoint();
    Automagics();
    Quaternion rot = OrbitRotation();
    Vector3 f = _focalPoint->position();
    _t->SetPosition(f - rot * Vector3(0, 0, 1) * distance);
    _t->LookAt(f, UpAxis());
    _oldRotation = rot;
}

void SuperCamera::CreateFocalPoint() {
    auto* o = engine::SceneObject::Create(kFocalPointName);
    _focalPoint = o->transform();
    MoveToTarget();
}

void SuperCamera::SetCurrentRotation(Vector2 yawPitch) {
    _angle = yawPitch;
    _oldRotation = OrbitRotation();
}

void SuperCamera::SetCurrentDistance(float d) {
    distance = d;
    _oldDistance = d;
}

// The destination is worked out once, here; a target that moves during the glide is not chased by
// it.
void SuperCamera::MoveToTarget() {
    if (!target || !_focalPoint) return;
    // A new glide replaces one still running.
    _tween = {true, 0, _focalPoint->position(), target->position() + target->rotation() * targetOffset};
}

void SuperCamera::StepTween(float step) {
    if (!_tween.running) return;
    if (!_focalPoint) {
        _tween.running = false;
        return;
    }
    _tween.elapsed += step;
    float s = engine::Clamp01(_tween.elapsed / kTweenSeconds);
    // Halfway through the time, s = 0.5 gives 1 - 0.25 = 0.75, so three quarters of the way is
    // already covered.
    float eased = 1 - (1 - s) * (1 - s);  // eases out
    _focalPoint->SetPosition(_tween.from + (_tween.to - _tween.from) * eased);
    if (s >= 1) _tween.running = false;
}

void SuperCamera::Automagics() {
    if (!target) return;
    if (autoAddTargetToRotate &&
        std::none_of(objectsToRotate.begin(), objectsToRotate.end(), [&](auto& r) { return r == target; }))
        objectsToRotate.push_back(target);
    if (autoAddTargetToFade) {
        for (auto* c : target->sceneObject()->GetComponentsInChildren(engine::Renderer::StaticClass(), false)) {
            auto* r = static_cast<engine::Renderer*>(c);
            if (std::none_of(objectsToFade.begin(), objectsToFade.end(), [&](auto& x) { return x == r; }))
                objectsToFade.push_back(r);
        }
    }
}

void SuperCamera::RotateObjects() {
    for (auto& o : objectsToRotate)
        if (o) o->SetRotation(Transform::FromEuler({0, _angle.x, 0}));  // destroyed entries are skipped
}

void SuperCamera::PlayShake() {
    if (isShakePlaying) return;
    isShakePlaying = true;
    shakeElapsed = 0;
}

// The glide is stepped before the interface check, so it goes on while the pointer is over the
// interface; everything below waits.
void SuperCamera::Update() {
    StepTween(dt());
    if (engine().pointerOverInterface && engine().pointerOverInterface()) return;
    _userInControl = false;
    // The engine keeps no cursor lock: the cursor is never locked.
    const bool cursorLocked = false;
    if (RotationGate(cursorLocked)) {
        PointerRotation(cursorLocked);
    } else if (_controllable && allowRotationKeys) {
        auto& in = engine().Get<engine::InputState>();
        if (in.GetKey(keyRotateUp) || in.GetKey(keyRotateDown) || in.GetKey(keyRotateLeft) ||
            in.GetKey(keyRotateRight)) {
            KeyRotation();
        } else {
            IdleStep();
        }
    } else {
        IdleStep();
    }
    Zoom();
    Pan();
    Follow();
    // This must come before FindTargetByTag, whose MoveToTarget returns at once when there is no
    // focal point.
    if (!_focalPoint) CreateFocalPoint();
    FindTargetByTag();
    FadeListedObjects();
    RestoreFadedMaterials();
}

void SuperCamera::FindTargetByTag() {
    if (target || targetTag.empty()) return;
    auto* found = engine::SceneObject::FindWithTag(targetTag);
    if (!found) return;
    target = found->transform();
    Automagics();
    MoveToTarget();
}

std::size_t SuperCamera::fadedMaterialCount() const {
    return static_cast<std::size_t>(
        std::count_if(_fadedMats.begin(), _fadedMats.end(), [](auto& w) { return !w.expired(); }));
}

}  // namespace vantor
