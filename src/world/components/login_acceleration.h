/*
 * Keeps the tuning values and the smoothed state of a tilt effect. Start has to run before Update,
 * since it fills in the target and the rest position that each step builds on.
 */
#pragma once
// Tilts and shifts an object with the phone's accelerometer (the login screen's parallax).
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vantor {

class LoginAcceleration : public engine::Component {
    VANTOR_CLASS(LoginAcceleration, engine::Component, "LoginAcceleration")

  public:
    float lowPassFilterFactor = 0.2f;
    // Start overwrites this with whether the device is mobile; while false, Update does nothing.
    bool supportGyro = true;
    // Set by Start to the component's own object.
    engine::Ref<engine::SceneObject> target;
    // Scales the sideways reading for the Y angle and offset, while maxOffsetY scales the other
    // axis for X.
    float maxOffsetX = 10;
    float maxOffsetY = 10;
    float maxOffsetZ = 1;
    // Multiplies the rest position together with the offset, so only 1 leaves the rest position in
    // place.
    float posFactor = 1;
    float lerpFactor = 5;

    void Start() override;
    void Update() override;

  private:
    engine::Vector3 m_MobileOrientation{0};
    engine::Vector3 m_targetTransform{0};
    engine::Vector3 m_targetPos{0};
    // Local position at Start.
    engine::Vector3 m_OldPos{0};
};

template <class C>
void LoginAcceleration::Describe(C& c) {
    c.Field("lowPassFilterFactor", &LoginAcceleration::lowPassFilterFactor).NotScripted();
    c.Field("supportGyro", &LoginAcceleration::supportGyro).NotScripted();
    c.Field("target", &LoginAcceleration::target).NotScripted();
    c.Field("maxOffsetX", &LoginAcceleration::maxOffsetX).NotScripted();
    c.Field("maxOffsetY", &LoginAcceleration::maxOffsetY).NotScripted();
    c.Field("maxOffsetZ", &LoginAcceleration::maxOffsetZ).NotScripted();
    c.Field("posFactor", &LoginAcceleration::posFactor).NotScripted();
    c.Field("lerpFactor", &LoginAcceleration::lerpFactor).NotScripted();
    c.NotScripted();
}

}  // namespace vantor
