/*
 * Plays small scenes frame by frame and checks what the world components leave behind: animator
 * states, active flags, played clips, positions and collider outlines. Two helpers build a
 * controller from state names and hang an animated child under a parent. Each test makes its own
 * Engine first, then creates objects, sets fields on the component under test, runs frames of 0.1
 * and reads the result back. Objects are held by raw pointers that the tests never delete. Several
 * tests keep one component through a run of steps, so later checks depend on the state left by
 * earlier ones.
 */
#include <gtest/gtest.h>

#include "common/facade.h"
#include "engine/animation/animator.h"
#include "engine/animation/armature.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "world/colliders.h"
#include "world/components/armature_event_handler.h"
#include "world/components/bezier_point.h"
#include "world/components/set_animations.h"
#include "world/components/skeleton_change_part.h"
#include "world/components/test_drivers.h"

using namespace engine;
using namespace vantor;

namespace {

// Every name gets a clip of its own with length 0.5, so a test that wants a state to play through
// has to run more than five frames of 0.1.
std::shared_ptr<AnimatorController> Controller(std::initializer_list<const char*> names) {
    auto ctl = std::make_shared<AnimatorController>();
    for (auto* n : names) {
        auto clip = std::make_shared<AnimationClip>();
        clip->length = 0.5f;
        ctl->states.push_back({n, clip, 1});
    }
    return ctl;
}

// The controller is shared, not cloned: children given the same pointer hold the same states and
// clips, while each has its own Animator and so its own current state.
Animator* AnimatedChild(Transform* parent, const std::string& name, std::shared_ptr<AnimatorController> ctl) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetParent(parent, false);
    auto* a = o->AddComponent<Animator>();
    a->SetController(std::move(ctl));
    return a;
}

TEST(SetAnimationsTest, FlagsPlayTheCampStateAndInactiveOnesAreLeftAlone) {
    Engine engine;
    auto* root = SceneObject::Create("troop");
    auto ctl = Controller({"idle", "march", "march2", "fight", "null"});
    auto* flag = AnimatedChild(root->transform(), "flag", ctl);
    auto* man = AnimatedChild(root->transform(), "man", ctl);
    auto* off = AnimatedChild(root->transform(), "flag", ctl);
    // Bears the same name as the active flag, so only its being inactive can explain a different
    // state.
    off->sceneObject()->SetActive(false);
    auto* s = root->AddComponent<SetAnimations>();
    s->Expedition = "march";
    s->Attack = "fight";
    // The camp number goes onto the flag's state only: "march" with 2 becomes "march2" for the
    // flag, while the man plays plain "march".
    s->Camp = 2;
    engine.Frame(0.1);
    EXPECT_EQ(flag->currentState(), "march2");
    EXPECT_EQ(man->currentState(), "march");
    EXPECT_NE(off->currentState(), "march2");

    // Moves the man from the Expedition name to the Attack name; the flag then goes to the state
    // called "null", not to a numbered "fight2".
    s->Alter = 1;
    engine.Frame(0.1);
    EXPECT_EQ(flag->currentState(), "null");
    EXPECT_EQ(man->currentState(), "fight");
    // Six more frames add 0.6 to a clip of 0.5, so a time that merely kept counting would stand at
    // 1.2 or more and fail the check below.
    for (int i = 0; i < 6; ++i) engine.Frame(0.1);
    // Once the first animator has played its state through, all start again from 0.
    EXPECT_LT(flag->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
}

TEST(SkeletonChangePartTest, ShowsOnlyThePartWithTheIndex) {
    Engine engine;
    auto* hero = SceneObject::Create("hero");
    auto* part = hero->AddComponent<SkeletonChangePart>();
    std::vector<SceneObject*> heads;
    for (int id = 1; id <= 3; ++id) {
        heads.push_back(SceneObject::Create("head"));
        part->m_HeadParts.push_back({id, {heads.back(), nullptr}});  // a missing entry is skipped
    }
    part->ChangeHead(2);
    EXPECT_EQ(part->HeadIndex(), 2);
    EXPECT_FALSE(heads[0]->activeSelf());
    EXPECT_TRUE(heads[1]->activeSelf());
    EXPECT_FALSE(heads[2]->activeSelf());
    // No entry has the id 9, so every head is hidden, the one shown a moment ago included; there
    // is no falling back to the previous head.
    part->SetHeadIndex(9);
    for (auto* h : heads) EXPECT_FALSE(h->activeSelf());
}

// Stands for the sound manager: its effect switch, whether the object has a source, and what it played.
class FakeSound : public engine::Object, public IEffectSoundPlayer {
  public:
    bool on = true;
    bool source = true;
    std::vector<std::string> played;
    bool EffectSoundEnable() const override { return on; }
    bool HasAudioSource(const SceneObject&) const override { return source; }
    // Records an empty name too, so the "roar" entry with its empty clip would show up in the list
    // if it ever got this far.
    void PlayOneShot(SceneObject&, const std::string& clip) override { played.push_back(clip); }
};

TEST(ArmatureEventHandlerTest, PlaysTheEntryOfTheEventOnlyWithEffectSoundAndASource) {
    Engine engine;
    auto& facade = Facade::Install([]() -> std::unique_ptr<Facade> { return std::make_unique<Facade>(); });
    auto* o = SceneObject::Create("hero");
    auto* armature = o->AddComponent<Armature>();
    auto* h = o->AddComponent<ArmatureEventHandler>();
    h->m_AudioEvents = {{"step", "step.wav"}, {"roar", ""}};
    engine.Frame(0.1);
    armature->DispatchEvent({"soundEvent", "step", "walk"});  // no sound manager yet: nothing, no crash

    FakeSound sound;
    facade.AddManager("SoundManager", &sound);
    // Of the three only "step" yields a sound: "roar" has an entry without a clip, and "unknown"
    // has no entry at all.
    for (const char* name : {"step", "roar", "unknown"}) armature->DispatchEvent({"soundEvent", name, "walk"});
    armature->DispatchEvent({"frameEvent", "step", "walk"});  // another type: not listened to
    EXPECT_EQ(sound.played, std::vector<std::string>{"step.wav"});
    // The switch and the source are taken away one at a time, so each must be enough by itself to
    // keep the count at 1.
    sound.on = false;
    armature->DispatchEvent({"soundEvent", "step", "walk"});
    sound.on = true;
    sound.source = false;
    armature->DispatchEvent({"soundEvent", "step", "walk"});
    EXPECT_EQ(sound.played.size(), 1u);

    // The armature outlives the handler here, so the handler has to take its listener away with
    // it; otherwise the next event would call into a destroyed component.
    engine.scene().DestroyImmediate(h);
    EXPECT_FALSE(armature->HasEventListener("soundEvent"));
    SceneObject::Create("bare")->AddComponent<ArmatureEventHandler>();  // no armature: does nothing
    engine.Frame(0.1);
    // The facade was given the address of a local, so the entry has to go before that local leaves
    // scope.
    facade.RemoveManager("SoundManager");
}

TEST(BezierPointTest, ControlPointAndOneArrivalAtTheEndEvenWhenFast) {
    Engine engine;
    auto* o = SceneObject::Create("arrow");
    auto* b = o->AddComponent<BezierPoint>();
    int arrivals = 0;
    b->Init({0, 0, 0}, {10, 0, 0}, 0.5f, 10, [&] { ++arrivals; });
    // The midpoint of the flight, (5, 0, 0), raised by 5 along y.
    EXPECT_TRUE(ApproxEqual(b->m_ContorlPoint, {5, 5, 0}));
    for (int i = 0; i < 40; ++i) engine.Frame(0.1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_LT(glm::length(o->transform()->position() - Vector3(10, 0, 0)), 0.5f);

    arrivals = 0;
    // A second Init on the same component starts a new flight. The overshooting step must still
    // land exactly on the end point, and the four frames after it must not report another arrival.
    b->Init({0, 0, 0}, {10, 0, 0}, 25, 10, [&] { ++arrivals; });  // steps past t = 1 in one frame
    for (int i = 0; i < 5; ++i) engine.Frame(0.1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(ApproxEqual(o->transform()->position(), {10, 0, 0}));
}

TEST(SoldierAnimControllerTest, OnlyTheFirstTwoKeysCountAndOppositesPlayNothing) {
    Engine engine;
    InputSystem::Install(engine);
    auto& in = engine.Get<InputState>();
    auto* o = SceneObject::Create("soldier");
    auto* a = o->AddComponent<Animator>();
    a->SetController(Controller({"idle", "run_leftDown", "run_left", "attack"}));
    auto* c = o->AddComponent<SoldierAnimController>();
    struct Case {
        std::vector<int> keys;
        std::string state;
        bool running;
    };
    // The cases share one animator, so order matters: the last one, with no keys, expects the
    // state left by the case before it and only isRunning to drop. With three keys held, 'd' is
    // ignored and 'a' with 's' decides.
    const Case cases[] = {
        {{'a', 'd'}, "idle", true},
        {{'a', 's'}, "run_leftDown", true},
        {{'a', 's', 'd'}, "run_leftDown", true},
        {{}, "run_leftDown", false},
    };
    for (const auto& k : cases) {
        // An injected key stays down until it is released, so all four are let go before the next
        // case presses its own.
        for (int key : {'a', 's', 'd', 'w'}) in.InjectKey(key, false);
        for (int key : k.keys) in.InjectKey(key, true);
        engine.Frame(0.1);
        EXPECT_EQ(a->currentState(), k.state);
        EXPECT_EQ(a->GetBool("isRunning"), k.running);
    }
    EXPECT_EQ(c->direction(), SoldierAnimController::None);
    in.InjectKey(' ', true);
    engine.Frame(0.1);
    EXPECT_EQ(a->currentState(), "attack");
}

TEST(EllipseCollider, OutlineOfTheInitialSettingsAndATurnedOne) {
    Engine engine;
    auto* o = SceneObject::Create("zone");
    auto* e = o->AddComponent<EllipseCollider2D>();
    auto pts = e->getPoints();
    ASSERT_EQ(pts.size(), 24u);
    EXPECT_NEAR(pts.back().x, 1, 1e-4f);
    EXPECT_NEAR(pts.back().y, 0, 1e-4f);
    float maxY = 0, maxX = 0;
    // With 24 points 15 degrees apart, some fall right on the axes, so the maxima meet the half
    // axes of 1 and 2.
    for (auto p : pts) maxY = std::max(maxY, std::abs(p.y)), maxX = std::max(maxX, std::abs(p.x));
    EXPECT_NEAR(maxY, 2, 1e-3f);
    EXPECT_NEAR(maxX, 1, 1e-3f);
    EXPECT_LT(pts[0].y, 0);  // clockwise: the first point after 0 degrees lies below the x axis

    // Reading the points adds no polygon; the collider appears once a setter is called. Turning by
    // 90 degrees lays the long half axis along x, so the largest x grows from 1 to 2.
    EXPECT_FALSE(o->GetComponent<PolygonCollider2D>());
    e->SetRotation(90);
    auto* poly = o->GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(poly);
    maxX = 0;
    for (auto p : poly->points()) maxX = std::max(maxX, std::abs(p.x));
    EXPECT_NEAR(maxX, 2, 1e-3f);
    // Zero and negative counts both give an empty outline, written into the polygon collider that
    // already exists.
    e->SetSmoothness(0);
    EXPECT_TRUE(poly->points().empty());
    e->SetSmoothness(-3);
    EXPECT_TRUE(poly->points().empty());
}

}  // namespace
