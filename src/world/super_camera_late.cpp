// The orbit camera's late step: avoidance, smoothing, collision pull-in, placement, see-through fading and shake.
// It moves the camera only while both the target and the focal point exist.
#include <algorithm>
#include <cmath>

#include "engine/animation/perlin_noise.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "world/super_camera.h"
#include "world/super_camera_math.h"

namespace vantor {

using engine::Quaternion;
using engine::RaycastHit;
using engine::Transform;
using engine::Vector3;

void SuperCamera::LateUpdate() {
    if (!target || !_focalPoint) return;
    AvoidObstacles();
    if (autoSmoothing) {
        // The setting itself is overwritten, as scripts that read it expect.
        rotationSmoothing = std::max(rotationSensitivity.x, rotationSensitivity.y) + 3;
        if (useJoystick) rotationSmoothing += std::max(joystickSensitivity.x, joystickSensitivity.y) + 3;
    }
    Quaternion wanted = OrbitRotation();
    bool returning = !_userInControl && _returnTimer >= returnDelay && (returnToOrigin || stayBehindTarget);
    float k = returning ? returnSmoothing : rotationSmoothing;
    _oldRotation = glm::slerp(_oldRotation, wanted, engine::Clamp01(dt() * k));
    float d = _oldDistance + (distance - _oldDistance) * engine::Clamp01(dt() * zoomSmoothing);
    d = PullIn(d);
    _oldDistance = d;
    PlaceCamera(d);
    SeeThroughFade();
    if (isShakePlaying) Shake();
}

// The side chosen in the first blocked frame holds until the line clears or the user takes over.
void SuperCamera::AvoidObstacles() {
    auto& world = engine().Get<engine::CollisionWorld>();
    Vector3 f = _focalPoint->position(), cam = _t->position();
    RaycastHit hit;
    if (_userInControl || !world.Linecast(f, cam, hit, avoidanceLayers)) {
        _avoidingObject = false;
        _avoidingLeft = false;
        return;
    }
    if (_avoidingObject) {
        _angle.x += _avoidingLeft ? -avoidanceSpeed : avoidanceSpeed;  // per frame, not scaled by time
        return;
    }
    _avoidingObject = true;
    RaycastHit left, right;
    bool hitLeft = world.Linecast(f, cam + Vector3(-1, 0, 0), left, avoidanceLayers);
    bool hitRight = world.Linecast(f, cam + Vector3(1, 0, 0), right, avoidanceLayers);
    if (hitLeft && hitRight) {
        _avoidingLeft = glm::length(right.point - cam) < glm::length(left.point - cam);
    } else {
        _avoidingLeft = !hitRight;
    }
}

// A hit nearer than the buffer gives a negative distance, used as it is.
float SuperCamera::PullIn(float d) {
    Vector3 f = _focalPoint->position();
    RaycastHit hit;
    Vector3 end = f - _oldRotation * Vector3(0, 0, 1) * (distance + collisionBuffer);
    if (engine().Get<engine::CollisionWorld>().Linecast(f, end, hit, collisionLayers))
        d = std::min(d, glm::length(f - hit.point) - collisionBuffer);
    return d;
}

void SuperCamera::PlaceCamera(float d) {
    Vector3 f = _focalPoint->position();
    _t->SetPosition(f - _oldRotation * Vector3(0, 0, 1) * d);
    _t->LookAt(f, UpAxis());
}

void SuperCamera::SeeThroughFade() {
    Vector3 f = _focalPoint->position();
    engine().Get<engine::CollisionWorld>().RaycastAll(f, _t->position() - f, distance, collisionAlphaLayers, _hits);
    _activeFadedMats.clear();
    for (const auto& h : _hits) {
        // The renderer of the hit object itself, not of its children.
        auto* r = h.collider->sceneObject()->GetComponent<engine::Renderer>();
        if (!r) continue;
        auto m = r->instanceMaterial();
        if (!m) continue;
        m->SetColorMain(orbit::FadeTowards(m->color(), collisionAlpha, dt() * collisionFadeSpeed));
        _activeFadedMats.push_back(m);
        if (std::none_of(_fadedMats.begin(), _fadedMats.end(), [&](auto& w) { return w.lock() == m; }))
            _fadedMats.push_back(m);
    }
}

// Acts on the main camera, which need not be this one; the rotational part is an offset of one frame, since the
// placement sets the orbit rotation again every frame.
void SuperCamera::Shake() {
    auto* main = engine::Camera::main();
    if (!main) return;
    Transform* cam = main->transform();
    Vector3 e0 = cam->eulerAngles();
    Vector3 toTarget = target->position() - cam->position();
    Vector3 u = glm::length(toTarget) > 0 ? glm::normalize(toTarget) : Vector3(0);
    float s = engine().Get<engine::Random>().Range(-1000.f, 1000.f);
    float f = shakeDistanceForce != 0
                  ? engine::Clamp01(glm::length(cam->position() - target->position()) / shakeDistanceForce)
                  : 1.f;
    if (shakeElapsed >= shakeDuration) {
        isShakePlaying = false;
        return;
    }
    shakeElapsed += dt();
    float t = shakeDuration > 0 ? shakeElapsed / shakeDuration : 1.f;
    float a = (1 - f) * (shakeCurve ? shakeCurve->Evaluate(t) : 0.f);
    float w = std::sin(dt() * a * shakeSpeed);
    cam->SetPosition(cam->position() - u * dt() * w * a * shakeMagnitude / 2.f);
    float p = s + t * shakeSpeed / 10;
    float g1 = engine::PerlinNoise(p, 0), g2 = engine::PerlinNoise(p + 1000, p + 1000), g3 = engine::PerlinNoise(0, p);
    Vector3 n(2 * g2 - 1 + 0.5f, 2 * g1 - 1 + 0.3f, 2 * g3 - 1 + 0.3f);
    cam->SetRotation(Transform::FromEuler(e0 + n * (a * w * shakeMagnitude) * shakeRotationDamper));
}

}  // namespace vantor
