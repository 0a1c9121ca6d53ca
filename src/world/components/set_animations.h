#pragma once
// Plays the expedition, attack or regress state on every animator below its object; animators of objects named
// "flag" play camp-specific states.
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace vantor {

class SetAnimations : public engine::Component {
    VANTOR_CLASS(SetAnimations, engine::Component, "SetAnimations")

  public:
    std::string Expedition;
    std::string Attack;
    std::string Regress;
    std::int32_t Camp = 1;
    /// 0 expedition, 1 attack, 2 regress.
    std::int32_t Alter = 0;

    void Start() override;
    void Update() override;
    void SetCamp(std::int32_t camp) { Camp = camp; }

  private:
    static bool IsFlag(const engine::Animator& a);
    void PlayAttack();
    std::vector<engine::Ref<engine::Animator>> _animList;
};

template <class C>
void SetAnimations::Describe(C& c) {
    c.Field("Expedition", &SetAnimations::Expedition);
    c.Field("Attack", &SetAnimations::Attack);
    c.Field("Regress", &SetAnimations::Regress);
    c.Field("Camp", &SetAnimations::Camp);
    c.Field("Alter", &SetAnimations::Alter);
    c.Method("SetCamp", &SetAnimations::SetCamp);
}

}  // namespace vantor
