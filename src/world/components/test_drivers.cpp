/*
 * Drives animators and lists blend shapes for trying out characters. SoldierAnimController turns
 * held keys into direction flags and looks up the run state for them; TestBattleAnim builds a
 * state name from an animation and a direction; Test logs what its listing collects.
 */
#include "world/components/test_drivers.h"

#include "engine/animation/skinned_mesh_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace vantor {

// Keys are combined MoveDirection flags: 3 is Left with Down, 12 is Right with Top.
const std::map<std::int32_t, std::string>& SoldierAnimController::DirectionAnimStateHashDic() {
    static const std::map<std::int32_t, std::string> table = {
        {1, "run_left"},  {3, "run_leftDown"}, {2, "run_down"}, {6, "run_rightDown"},
        {4, "run_right"}, {12, "run_upRight"}, {8, "run_up"},   {9, "run_upLeft"}};
    return table;
}

const std::set<std::int32_t>& SoldierAnimController::InvalidDirectionSet() {
    // 5 is Left with Right, 10 is Down with Top.
    static const std::set<std::int32_t> set = {5, 10};
    return set;
}

void SoldierAnimController::Start() {
    animator = sceneObject()->GetComponent<engine::Animator>();
    if (!animator) SetEnabled(false);
}

void SoldierAnimController::Update() {
    if (!animator) return;
    auto& in = engine().Get<engine::InputState>();
    // Attack and death return early, so a frame that starts one ignores the movement keys.
    if (in.GetKeyDown(' ')) {
        animator->Play("attack");
        return;
    }
    if (in.GetKeyDown('f')) {
        animator->Play("dead");
        return;
    }
    // Only the first two held keys count, in the order A, S, D, W.
    std::int32_t d = None;
    int held = 0;
    // Holding A, D and W gives 1 | 4 = 5, an invalid direction, because W is never reached.
    for (auto [key, flag] : {std::pair{'a', Left}, {'s', Down}, {'d', Right}, {'w', Top}}) {
        if (held == 2) break;
        if (in.GetKey(key)) {
            d |= flag;
            ++held;
        }
    }
    if (d == None) {
        animator->SetBoolHash(isRunningHash, false);
        // Forgetting the direction lets the same key start its run state again after a stop.
        currentMoveDirection = None;
        return;
    }
    animator->SetBoolHash(isRunningHash, true);
    // An unchanged direction does not request its state again, and an invalid one keeps the
    // previous direction while the running flag stays on.
    if (d == currentMoveDirection || InvalidDirectionSet().count(d)) return;
    currentMoveDirection = d;
    auto it = DirectionAnimStateHashDic().find(d);
    if (it != DirectionAnimStateHashDic().end()) animator->Play(it->second);
}

void TestBattleAnim::SelectDir(std::int32_t d) {
    static const char* const kNames[] = {"left", "leftDown", "down", "rightDown", "right", "upRight", "up", "upLeft"};
    dir = d;
    // Directions count from 1, so 4 is "rightDown"; a number outside 1 to 8 is stored in dir but
    // keeps the previous name.
    if (d >= 1 && d <= 8) dirName = kNames[d - 1];
    PlayAnim();
}

void TestBattleAnim::SelectAnim(const std::string& anim) {
    animName = anim;
    PlayAnim();
}

void TestBattleAnim::PlayAnim() {
    if (!soldierObj) return;
    // The defaults give "idle_left".
    if (auto* a = soldierObj->GetComponent<engine::Animator>()) a->Play(animName + "_" + dirName);
}

std::string Test::BlendShapeListing() const {
    std::string out;
    for (auto* c : sceneObject()->GetComponentsInChildren(engine::SkinnedMeshRenderer::StaticClass(), false)) {
        auto* r = static_cast<engine::SkinnedMeshRenderer*>(c);
        out += r->name() + "\n";
        for (const auto& n : r->blendShapeNames) out += "    " + n + "\n";
    }
    return out;
}

void Test::Start() {
    engine::LogWarning("hello");
    // The listing goes in as an argument, so braces in a name are not taken for format fields.
    engine::LogWarning("{}", BlendShapeListing());
}

}  // namespace vantor
