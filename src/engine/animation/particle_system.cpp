/*
 * Ages, moves, removes and emits particles in Step, which both Update and Simulate drive. The
 * public controls switch the playing and paused flags, for this system alone or through ForTree
 * for those below it too. Play keeps the particles and time it finds, so it carries on from where
 * Simulate or Pause left off.
 */
#include "engine/animation/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (auto* c : sceneObject()->GetComponentsInChildren(StaticClass(), true)) f(static_cast<ParticleSystem&>(*c));
}

void ParticleSystem::Start() {
    // Starts only this system, as the others have their own playOnAwake. A system that was already
    // simulated or played is left as it is.
    if (playOnAwake && !started_) Play(false);
}

void ParticleSystem::Update() {
    if (playing_) Step(engine().time().deltaTime);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [this](const Particle& p) { return p.age >= startLifetime; }),
                     particles_.end());
    // Decided before time advances, so a step that begins within the duration still emits for its
    // full length.
    bool emitting = loop || time_ < duration;
    time_ += dt;
    // The duration check avoids fmod by zero, which would make the time NaN.
    if (loop && duration > 0) time_ = std::fmod(time_, duration);
    if (!emitting) return;
    // Carries fractions between steps: rate 10 with dt 0.25 adds 2.5, which emits two particles
    // and keeps 0.5.
    emitDebt_ += emissionRate * dt;
    Vector3 origin = transform()->position();
    Vector3 dir = transform()->up();
    // A little slack, so that rate × time whole in decimals emits that many despite float sums.
    while (emitDebt_ >= 1 - 1e-4f && static_cast<int>(particles_.size()) < maxParticles) {
        emitDebt_ -= 1;
        particles_.push_back({origin, dir * startSpeed, 0});
    }
    // The slack can leave the debt just below 0, and a full system lets it pile up; the upper
    // bound prevents a burst once room appears.
    emitDebt_ = std::clamp(emitDebt_, 0.f, 1.f);
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForTree(withChildren, [&](ParticleSystem& s) {
        if (restart) {
            s.particles_.clear();
            s.time_ = 0;
            s.emitDebt_ = 0;
        }
        // Fixed sub-steps, so that a long run ahead ages particles as playing would.
        constexpr float kStep = 1.f / 30;
        // A negative t runs no steps but still leaves the system paused.
        float left = std::max(t, 0.f);
        while (left > 0) {
            float dt = std::min(kStep, left);
            s.Step(dt);
            left -= dt;
        }
        s.started_ = true;
        s.playing_ = false;
        s.paused_ = true;
    });
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        s.started_ = true;
        s.playing_ = true;
        s.paused_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        s.playing_ = false;
        s.paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& s) {
        s.playing_ = false;
        s.paused_ = false;
        s.particles_.clear();
        s.time_ = 0;
        s.emitDebt_ = 0;
    });
}

}  // namespace engine
