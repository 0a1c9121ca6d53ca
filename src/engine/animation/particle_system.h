#pragma once
// A particle emitter that can be run ahead of time (Simulate) and then played. Particles are points with an age;
// drawing them is the renderer's business, and this build only counts and ages them.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class ParticleSystem : public Component {
    VANTOR_CLASS(ParticleSystem, Component, "Engine.ParticleSystem")

  public:
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    /// Particles emitted per second while the system's time is within its duration (or always, when looping).
    float emissionRate = 10;
    int maxParticles = 1000;

    void Start() override;
    void Update() override;

    /// Runs the system t seconds ahead while paused. withChildren: also the systems below; restart: from time 0.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    /// Seconds since the system started (wraps at `duration` when looping).
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

  private:
    void Step(float dt);
    template <class F>
    void ForTree(bool withChildren, F&& f);
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
    };
    std::vector<Particle> particles_;
    float time_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool started_ = false;
};

template <class C>
void ParticleSystem::Describe(C& c) {
    c.Field("duration", &ParticleSystem::duration);
    c.Field("loop", &ParticleSystem::loop);
    c.Field("playOnAwake", &ParticleSystem::playOnAwake);
    c.Field("startLifetime", &ParticleSystem::startLifetime);
    c.Field("startSpeed", &ParticleSystem::startSpeed);
    c.Field("emissionRate", &ParticleSystem::emissionRate);
    c.Field("maxParticles", &ParticleSystem::maxParticles);
    c.Method("Simulate", &ParticleSystem::Simulate, Defaults(true, true));
    c.Method("Play", &ParticleSystem::Play, Defaults(true));
    c.Method("Pause", &ParticleSystem::Pause, Defaults(true));
    c.Method("Stop", &ParticleSystem::Stop, Defaults(true));
    c.Property("isPlaying", &ParticleSystem::isPlaying);
    c.Property("isPaused", &ParticleSystem::isPaused);
    c.Property("time", &ParticleSystem::time);
    c.Property("particleCount", &ParticleSystem::particleCount);
}

}  // namespace engine
