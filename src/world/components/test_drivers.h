#pragma once
// Test drivers that scene authors put on soldiers and characters: a keyboard driver of a soldier's animator, a
// player of a chosen animation and direction, and a lister of blend shapes.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vantor {

class SoldierAnimController : public engine::Component {
    VANTOR_CLASS(SoldierAnimController, engine::Component, "SoldierAnimController")

  public:
    /// Direction flags; opposite keys combine to an invalid direction.
    enum MoveDirection : std::int32_t { None = 0, Left = 1, Down = 2, Right = 4, Top = 8 };
    static const std::map<std::int32_t, std::string>& DirectionAnimStateHashDic();
    static const std::set<std::int32_t>& InvalidDirectionSet();

    void Start() override;
    void Update() override;
    std::int32_t direction() const { return currentMoveDirection; }

  private:
    std::int32_t isRunningHash = engine::Animator::StringToHash("isRunning");
    std::int32_t currentMoveDirection = Left;
    engine::Ref<engine::Animator> animator;
};

template <class C>
void SoldierAnimController::Describe(C& c) {
    c.NotScripted();
}

class TestBattleAnim : public engine::Component {
    VANTOR_CLASS(TestBattleAnim, engine::Component, "TestBattleAnim")

  public:
    std::string soldierName;
    std::int32_t dir = 1;
    std::string animName = "idle";
    engine::Ref<engine::SceneObject> soldierObj;
    std::string dirName = "left";

    void SelectDir(std::int32_t d);
    void SelectAnim(const std::string& anim);
    void PlayAnim();
    void Load() {}
};

template <class C>
void TestBattleAnim::Describe(C& c) {
    c.Field("soldierName", &TestBattleAnim::soldierName);
    c.Field("dir", &TestBattleAnim::dir);
    c.Field("animName", &TestBattleAnim::animName);
    c.Field("soldierObj", &TestBattleAnim::soldierObj);
    c.Field("dirName", &TestBattleAnim::dirName);
    c.NotScripted();
}

/// Logs the blend shapes of every skinned mesh below its object when it starts.
class Test : public engine::Component {
    VANTOR_CLASS(Test, engine::Component, "Test")

  public:
    void Start() override;
    /// The logged listing: a line with each renderer's name, then one line per blend shape, indented four spaces.
    std::string BlendShapeListing() const;
};

template <class C>
void Test::Describe(C& c) {
    c.NotScripted();
}

}  // namespace vantor
