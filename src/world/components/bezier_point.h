#pragma once
// Flies its object along a quadratic arc from a start point over a control point to an end point, and reports the
// arrival once.
#include <functional>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace vantor {

class BezierPoint : public engine::Component {
    VANTOR_CLASS(BezierPoint, engine::Component, "BezierPoint")

  public:
    engine::Vector3 m_StartPoint{0};
    engine::Vector3 m_EndPoint{0};
    engine::Vector3 m_ContorlPoint{0};
    float m_Speed = 1;
    /// The current curve parameter t.
    float m_StartTime = 0;
    float m_MaxDistance = 10;
    float x = 0;
    float y = 0;
    float m_Angle = 0;
    bool m_Stop = false;

    void Start() override { SetUp(); }
    void Update() override;
    /// Starts a flight; onComplete runs once on arrival.
    void Init(engine::Vector3 startPoint, engine::Vector3 endPoint, float speed, float maxDistance,
              std::function<void()> onComplete);
    /// The point of the curve at t.
    engine::Vector3 Evaluate(float t) const;

  private:
    void SetUp();
    void Arrive();
    std::function<void()> m_OnComplete;
};

template <class C>
void BezierPoint::Describe(C& c) {
    c.Field("m_StartPoint", &BezierPoint::m_StartPoint);
    c.Field("m_EndPoint", &BezierPoint::m_EndPoint);
    c.Field("m_ContorlPoint", &BezierPoint::m_ContorlPoint).NotScripted();
    c.Field("m_Speed", &BezierPoint::m_Speed);
    c.Field("m_StartTime", &BezierPoint::m_StartTime).NotScripted();
    c.Field("m_MaxDistance", &BezierPoint::m_MaxDistance);
    c.Method("Init", &BezierPoint::Init);
}

}  // namespace vantor
