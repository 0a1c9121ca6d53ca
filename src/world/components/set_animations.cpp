/*
 * Keeps a group of animators in the state chosen by Alter. Start collects them once, and Update
 * requests the state again each frame; attack takes its own path through PlayAttack, where the
 * first animator serves as the clock for the group.
 */
#include "world/components/set_animations.h"

#include "engine/scene/scene_object.h"

namespace vantor {

// Animators added below the object later are not picked up until Start runs again.
void SetAnimations::Start() {
    _animList.clear();
    for (auto* c : sceneObject()->GetComponentsInChildren(engine::Animator::StaticClass(), false))
        _animList.emplace_back(static_cast<engine::Animator*>(c));
}

bool SetAnimations::IsFlag(const engine::Animator& a) {
    return a.name() == "flag";
}

void SetAnimations::Update() {
    if (Alter == 1) {
        PlayAttack();
        return;
    }
    // Any other value leaves the animators as they are.
    if (Alter != 0 && Alter != 2) return;
    const std::string& state = Alter == 0 ? Expedition : Regress;
    for (auto& a : _animList) {
        if (!a || !a->sceneObject()->activeInHierarchy()) continue;
        // With Camp 2 and a state "go", a flag plays "go2" and the rest play "go".
        a->Play(IsFlag(*a) ? state + std::to_string(Camp) : state);
    }
}

void SetAnimations::PlayAttack() {
    for (auto& a : _animList) {
        if (!a || !a->sceneObject()->activeInHierarchy()) continue;
        if (IsFlag(*a)) {
            a->Play("null", 0, 0);
        } else {
            a->Play(Attack);
        }
    }
    // Once the first animator has played its state through, every one starts again together.
    if (_animList.empty() || !_animList.front()) return;
    // A normalized time of 1 means one full pass.
    if (_animList.front()->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) return;
    for (auto& a : _animList) {
        if (!a || !a->sceneObject()->activeInHierarchy()) continue;
        a->Play(IsFlag(*a) ? "null" : Attack, 0, 0);
    }
}

}  // namespace vantor
