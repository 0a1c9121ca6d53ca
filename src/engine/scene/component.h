#pragma once
// A component of a scene object, with the engine's life-cycle steps. A class overrides only the steps it needs;
// the engine calls per-frame steps only on components that override them.
#include <cstdint>
#include <type_traits>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Engine;

/// Which per-frame steps a class overrides.
enum Phase : std::uint32_t {
    kPhaseUpdate = 1,
    kPhaseLateUpdate = 2,
    kPhaseFixedUpdate = 4,
    kPhaseGui = 8,
};

class Component : public Object {
    VANTOR_CLASS(Component, Object, "Engine.Component")

  public:
    Component() = default;
    ~Component() override;

    SceneObject* sceneObject() const { return owner_; }
    Transform* transform() const;
    Engine& engine() const;
    /// The object's name.
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);

    // Life-cycle steps, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}
    /// After a clone's stored fields were copied from its original.
    virtual void OnCloned(const Component&) {}

    // Engine bookkeeping.
    std::uint64_t creationIndex() const { return seq_; }
    std::uint32_t phases() const { return phases_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroying() const { return destroying_; }

  private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    SceneObject* owner_ = nullptr;
    std::uint64_t seq_ = 0;
    std::size_t startSlot_ = 0;  // its place in the engine's queue of starts while startQueued_
    std::uint32_t phases_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;
    bool destroying_ = false;
};

/// The per-frame steps that T overrides, found at compile time.
template <class T>
constexpr std::uint32_t PhasesOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kPhaseLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kPhaseGui;
    return m;
}

template <class C>
void Component::Describe(C& c) {
    c.Property("enabled", &Component::enabled, &Component::SetEnabled);
    c.Property("isActiveAndEnabled", &Component::isActiveAndEnabled);
    c.Property("sceneObject", &Component::sceneObject);
    c.Property("transform", &Component::transform);
    c.Property("name", &Component::name);
}

}  // namespace engine
