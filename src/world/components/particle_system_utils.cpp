/*
 * Gives each particle system of an effect the same head start, then sets it playing.
 */
#include "world/components/particle_system_utils.h"

#include "engine/animation/particle_system.h"

namespace vantor {

void ParticleSystemUtils::Simulate(engine::SceneObject* obj, float delayTime) {
    if (!obj) return;
    for (auto* c : obj->GetComponentsInChildren(engine::ParticleSystem::StaticClass(), false)) {
        // The cast holds because the query asks for this class.
        auto* ps = static_cast<engine::ParticleSystem*>(c);
        ps->Simulate(delayTime, false, false);
        ps->Play(false);
    }
}

}  // namespace vantor
