#pragma once
// Fast-forwards the particle systems of an effect and starts them.
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vantor {

class ParticleSystemUtils : public engine::Component {
    VANTOR_CLASS(ParticleSystemUtils, engine::Component, "ParticleSystemUtils")

  public:
    /// Every active particle system in obj and below runs delayTime seconds ahead (each on its own, without a
    /// restart), then plays. A missing object does nothing.
    static void Simulate(engine::SceneObject* obj, float delayTime);
};

template <class C>
void ParticleSystemUtils::Describe(C& c) {
    c.Static("Simulate", &ParticleSystemUtils::Simulate);
}

}  // namespace vantor
