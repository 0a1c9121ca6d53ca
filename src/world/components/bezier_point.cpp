/*
 * Moves an object along a quadratic curve, one step per frame. Init stores the flight and has
 * SetUp place the control point; Update then advances t, turns and moves the object, and calls
 * Arrive at the end. Speed is in curve parameter per second, so a speed of 2 takes about half a
 * second whatever the distance.
 */
#include "world/components/bezier_point.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/transform.h"

namespace vantor {

using engine::Transform;
using engine::Vector3;

namespace {
// The X Euler angle of the rotation that looks along d (world up).
float PitchOfLook(Vector3 d) {
    // A direction of almost no length cannot be normalized without dividing by zero, so it counts
    // as level.
    if (glm::dot(d, d) < 1e-10f) return 0;
    d = glm::normalize(d);
    // Looking up gives a negative pitch, wrapped into 0 to 360: 30 degrees upward becomes 330.
    float pitch = -std::asin(std::clamp(d.y, -1.f, 1.f)) * 57.29578f;
    return pitch < 0 ? pitch + 360 : pitch;
}
}  // namespace

void BezierPoint::SetUp() {
    Vector3 d = m_EndPoint - m_StartPoint;
    // The lower bound wins. With a maximum distance of 10, x stays within 1 to 5 and y within 5 to
    // 10, so an end 20 across and 2 up gives (5, 5).
    x = std::max(m_MaxDistance / 10, std::min(d.x, m_MaxDistance / 2));
    y = std::max(m_MaxDistance / 2, std::min(d.y, m_MaxDistance));
    Vector3 e = transform()->eulerAngles();
    transform()->SetEulerAngles({e.x, 0, 0});
    m_ContorlPoint = m_StartPoint + Vector3(x, y, 0);
}

void BezierPoint::Init(Vector3 startPoint, Vector3 endPoint, float speed, float maxDistance,
                       std::function<void()> onComplete) {
    m_StartPoint = startPoint;
    m_EndPoint = endPoint;
    m_Speed = speed;
    m_MaxDistance = maxDistance;
    SetUp();
    // Pitch of the straight line to the end point; it caps the turn of flights that do not head
    // toward larger x.
    m_Angle = PitchOfLook((startPoint + endPoint) * 0.5f - startPoint);
    m_StartTime = 0;
    m_Stop = false;
    m_OnComplete = std::move(onComplete);
}

Vector3 BezierPoint::Evaluate(float t) const {
    // Expanded Bezier form: at t = 0.5 the start, control and end points weigh 0.25, 0.5 and 0.25.
    return m_StartPoint + 2 * t * (m_ContorlPoint - m_StartPoint) +
           t * t * (m_EndPoint - 2.f * m_ContorlPoint + m_StartPoint);
}

void BezierPoint::Update() {
    if (m_Stop) return;
    Vector3 p0 = Evaluate(m_StartTime);
    m_StartTime += engine().time().deltaTime * m_Speed;
    // A fast flight can step past the end in one frame: t stops at 1, so the object lands on the end point.
    bool last = m_StartTime >= 1;
    if (last) m_StartTime = 1;
    Vector3 p1 = Evaluate(m_StartTime);
    float e = PitchOfLook(p1 - p0);
    float turn = m_StartPoint.x < m_EndPoint.x ? -e : std::min(e, m_Angle);
    transform()->SetRotation(Transform::FromEuler({0, 0, turn}));
    transform()->SetPosition(p1);
    if (last || glm::length(transform()->position() - m_EndPoint) < 0.5f) Arrive();
}

void BezierPoint::Arrive() {
    m_Stop = true;
    // The callback is taken out of the member before it runs, so it can call Init for another
    // flight without its new callback being cleared.
    if (auto done = std::exchange(m_OnComplete, nullptr)) done();
}

}  // namespace vantor
