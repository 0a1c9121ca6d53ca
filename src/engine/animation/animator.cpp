/*
 * Plays one named state at a time: Start or Play enters a state, Update advances its time, and
 * Apply samples its clip onto the tree below the animator. Names are turned into hashes, so calls
 * by name and by hash meet in PlayHash and in the flag map. The stored time is in unwrapped
 * seconds; only Apply folds it into the clip, which lets the state info count whole rounds.
 */
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

const std::string Animator::empty_;

void AnimationClip::Sample(Transform& root, float t) const {
    for (const auto& b : bindings) {
        if (!b.curve) continue;
        Transform* target = b.path.empty() ? &root : root.Find(b.path);
        // A binding whose object is missing is skipped, and the rest of the clip still applies.
        if (!target) continue;
        float v = b.curve->Evaluate(t);
        const std::string& p = b.property;
        if (p == "active") {
            target->sceneObject()->SetActive(v > 0.5f);
            continue;
        }
        auto dot = p.find('.');
        // Exactly one character must follow the first dot; 'y' - 'x' then gives axis 1.
        if (dot == std::string::npos || dot + 2 != p.size()) continue;
        int axis = p[dot + 1] - 'x';
        if (axis < 0 || axis > 2) continue;
        std::string what = p.substr(0, dot);
        if (what == "localPosition") {
            // Reads the whole vector first, so the axes this curve does not drive keep their
            // values.
            auto q = target->localPosition();
            q[axis] = v;
            target->SetLocalPosition(q);
        } else if (what == "localScale") {
            auto q = target->localScale();
            q[axis] = v;
            target->SetLocalScale(q);
        } else if (what == "localEulerAngles") {
            auto q = target->localEulerAngles();
            q[axis] = v;
            target->SetLocalEulerAngles(q);
        }
    }
}

const AnimatorState* AnimatorController::Find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorState* AnimatorController::FindHash(std::int32_t hash) const {
    for (const auto& s : states)
        if (Animator::StringToHash(s.name) == hash) return &s;
    return nullptr;
}

bool AnimatorStateInfo::IsName(const std::string& n) const {
    return Animator::StringToHash(n) == shortNameHash;
}

std::int32_t Animator::StringToHash(const std::string& name) {
    // FNV-1a, folded to a signed 32-bit number: the scripts keep these as plain numbers.
    std::uint32_t h = 2166136261u;
    // Unsigned bytes keep characters above 127 from being sign-extended, which would change the
    // hash.
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    return static_cast<std::int32_t>(h);
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    // current_ points into the old controller's states, so it must not outlive the switch.
    current_ = nullptr;
    time_ = 0;
}

void Animator::Start() {
    // A state entered by an earlier Play is kept.
    if (!current_ && controller_ && !controller_->states.empty()) Enter(controller_->states.front(), 0);
}

void Animator::Enter(const AnimatorState& s, float normalizedTime) {
    current_ = &s;
    float len = s.clip ? s.clip->length : 0;
    time_ = normalizedTime * len;
    // Poses the tree at once instead of waiting for the next Update.
    Apply();
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->Find(state) : nullptr;
    if (!s) {
        LogWarning("Animator.Play: state \"{}\" not found on {}", state, name());
        return;
    }
    PlayHash(StringToHash(s->name), layer, normalizedTime);
}

void Animator::PlayHash(std::int32_t hash, int, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->FindHash(hash) : nullptr;
    if (!s) return;
    // Repeated calls without a time do not restart the state; an explicit 0 does.
    if (s == current_ && normalizedTime == kKeepTime) return;
    Enter(*s, normalizedTime == kKeepTime ? 0 : normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!current_) return info;
    info.shortNameHash = StringToHash(current_->name);
    info.length = current_->clip ? current_->clip->length : 0;
    info.loop = current_->clip && current_->clip->loop;
    // Not wrapped: 5 seconds into a 2-second clip gives 2.5. A state without a clip reports 1, as
    // if one round were done.
    info.normalizedTime = info.length > 0 ? time_ / info.length : 1;
    return info;
}

bool Animator::GetBoolHash(std::int32_t hash) const {
    auto it = flags_.find(hash);
    return it != flags_.end() && it->second;
}

void Animator::Update() {
    if (!current_) return;
    time_ += engine().time().deltaTime * speed * current_->speed;
    Apply();
}

void Animator::Apply() {
    if (!current_ || !current_->clip) return;
    const auto& clip = *current_->clip;
    float t = time_;
    // At 5 seconds a 2-second clip is sampled at 1 when looping, and held at 2 otherwise.
    if (clip.length > 0) t = clip.loop ? std::fmod(time_, clip.length) : std::min(time_, clip.length);
    clip.Sample(*transform(), t);
}

}  // namespace engine
