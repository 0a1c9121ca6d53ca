/*
 * Eases an object's local angles and position toward a goal derived from the accelerometer. Start
 * records the rest position and Update does the smoothing, on mobile devices only.
 */
#include "world/components/login_acceleration.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"

namespace vantor {

void LoginAcceleration::Start() {
    target = sceneObject();
    m_OldPos = transform()->localPosition();
    m_targetTransform = engine::Vector3(0);
    m_targetPos = engine::Vector3(0);
    // Phones report their tilt through the accelerometer; the desktop has none.
    supportGyro = engine().device().IsMobile();
}

void LoginAcceleration::Update() {
    if (!supportGyro || !target) return;
    m_MobileOrientation = engine().Get<engine::InputState>().acceleration();
    const auto& a = m_MobileOrientation;
    // Capped at 1 so a long frame reaches the goal without overshooting; 0.02 s at a lerpFactor of
    // 5 gives 0.1.
    float k = engine::Clamp01(engine().time().deltaTime * lerpFactor);
    engine::Vector3 goal(maxOffsetY * a.y, -a.x * maxOffsetX, -a.x * maxOffsetZ);
    m_targetTransform += (goal - m_targetTransform) * k;
    // The smoothed angles double as the offset from the rest position.
    m_targetPos = m_targetTransform + m_OldPos;
    auto* t = target->transform();
    t->SetLocalPosition(t->localPosition() + (m_targetPos * posFactor - t->localPosition()) * k);
    t->SetLocalEulerAngles(m_targetTransform);
}

}  // namespace vantor
