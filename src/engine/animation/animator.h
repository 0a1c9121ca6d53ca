#pragma once
// Clips of curves on properties of an object tree, an animator controller that names states by their clips, and
// the animator that plays those states. One layer (0) is played; time is kept per state as a normalised time that
// grows past 1 for looping clips, as the callers that wait for "one round" expect.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/scene/component.h"

namespace engine {

/// What a curve of a clip drives, on the object at `path` below the animator ("" is the animator's object).
struct ClipBinding {
    std::string path;
    /// "localPosition.x|y|z", "localScale.x|y|z", "localEulerAngles.x|y|z" or "active".
    std::string property;
    std::shared_ptr<AnimationCurve> curve;
};

class AnimationClip : public Object {
    VANTOR_CLASS(AnimationClip, Object, "Engine.AnimationClip")

  public:
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<ClipBinding> bindings;
    /// Applies the clip at time t (seconds) to the tree under `root`.
    void Sample(Transform& root, float t) const;
};

template <class C>
void AnimationClip::Describe(C& c) {
    c.Field("name", &AnimationClip::name);
    c.Field("length", &AnimationClip::length);
    c.Field("loop", &AnimationClip::loop);
}

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
};

class AnimatorController : public Object {
    VANTOR_CLASS(AnimatorController, Object, "Engine.AnimatorController")

  public:
    std::vector<AnimatorState> states;
    /// The first state is where an animator starts.
    const AnimatorState* Find(const std::string& name) const;
    const AnimatorState* FindHash(std::int32_t hash) const;
};

template <class C>
void AnimatorController::Describe(C&) {}

struct AnimatorStateInfo {
    std::int32_t shortNameHash = 0;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(const std::string& n) const;
};

class Animator : public Component {
    VANTOR_CLASS(Animator, Component, "Engine.Animator")

  public:
    /// A name's hash, as states and parameters are known by.
    static std::int32_t StringToHash(const std::string& name);
    /// Time that stands for "keep the current time when the state is already playing".
    static constexpr float kKeepTime = -1e30f;

    void Start() override;
    void Update() override;

    std::shared_ptr<AnimatorController> controller() const { return controller_; }
    void SetController(std::shared_ptr<AnimatorController> c);
    float speed = 1;

    /// Plays a state by name; without a time, a state that already plays goes on where it is. Unknown: logged.
    void Play(const std::string& state, int layer = -1, float normalizedTime = kKeepTime);
    void PlayHash(std::int32_t hash, int layer = -1, float normalizedTime = kKeepTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The current state's normalised time (what the scripts read of the state).
    float GetNormalizedTime(int layer) const { return GetCurrentAnimatorStateInfo(layer).normalizedTime; }
    /// The current state's name ("" before any).
    const std::string& currentState() const { return current_ ? current_->name : empty_; }

    void SetBool(const std::string& name, bool v) { flags_[StringToHash(name)] = v; }
    void SetBoolHash(std::int32_t hash, bool v) { flags_[hash] = v; }
    bool GetBool(const std::string& name) const { return GetBoolHash(StringToHash(name)); }
    bool GetBoolHash(std::int32_t hash) const;

  private:
    void Enter(const AnimatorState& s, float normalizedTime);
    void Apply();
    std::shared_ptr<AnimatorController> controller_;
    const AnimatorState* current_ = nullptr;
    float time_ = 0;  // seconds into the current state
    std::map<std::int32_t, bool> flags_;
    static const std::string empty_;
};

template <class C>
void Animator::Describe(C& c) {
    c.Field("controller", &Animator::controller_).NotScripted();
    c.Field("speed", &Animator::speed);
    c.Property("runtimeAnimatorController", &Animator::controller, &Animator::SetController);
    c.Static("StringToHash", &Animator::StringToHash);
    c.Method("Play", &Animator::Play, Defaults(-1, kKeepTime));
    c.Method("Play", &Animator::PlayHash, Defaults(-1, kKeepTime));
    c.Method("GetNormalizedTime", &Animator::GetNormalizedTime);
    c.Method("SetBool", &Animator::SetBool);
    c.Method("SetBool", &Animator::SetBoolHash);
    c.Method("GetBool", &Animator::GetBool);
    c.Method("GetBool", &Animator::GetBoolHash);
}

}  // namespace engine
