/*
 * Checks collision queries, animation curves, noise, the animator, particles and armature events
 * through small scenes with round numbers. The physics tests ask the engine's CollisionWorld
 * directly and don't run a frame between a change and the next query, so changes must show at
 * once. The animator and particle tests step the engine in fixed tenths of a second, and their
 * expected values follow from counting those steps.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "engine/animation/armature.h"
#include "engine/animation/particle_system.h"
#include "engine/animation/perlin_noise.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

using namespace engine;

namespace {

struct PhysicsTest : ::testing::Test {
    Engine engine;
    // Fetched from the engine, so it has to be declared after it: members are initialised in the
    // order they are declared.
    CollisionWorld& world = engine.Get<CollisionWorld>();

    // A box of the default size reaches half a unit from its centre, which is where the hit points
    // come from: a box at z = 5 is struck at 4.5.
    BoxCollider* Box(Vector3 at, int layer, Vector3 size = Vector3(1)) {
        auto* o = SceneObject::Create("box");
        o->SetLayer(layer);
        o->transform()->SetPosition(at);
        auto* b = o->AddComponent<BoxCollider>();
        b->SetSize(size);
        return b;
    }
};

TEST_F(PhysicsTest, LinecastFindsTheNearestColliderOnTheMaskedLayersAndFollowsMoves) {
    auto* near = Box({0, 0, 5}, 3);
    Box({0, 0, 8}, 2);
    RaycastHit hit;
    ASSERT_TRUE(world.Linecast({0, 0, 0}, {0, 0, 10}, hit, 1 << 3));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_EQ(hit.collider, near);
    // The mask holds one bit per layer. The nearer box on layer 3 stands in the way but is left
    // out, so the hit is on the box at 8.
    ASSERT_TRUE(world.Linecast({0, 0, 0}, {0, 0, 10}, hit, 1 << 2));
    EXPECT_NEAR(hit.point.z, 7.5f, 1e-3f);
    EXPECT_FALSE(world.Linecast({0, 0, 0}, {0, 0, 10}, hit, 1 << 4));

    near->transform()->SetPosition({0, 0, 2});
    ASSERT_TRUE(world.Linecast({0, 0, 0}, {0, 0, 10}, hit, 1 << 3));
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);

    near->sceneObject()->SetLayer(4);
    EXPECT_FALSE(world.Linecast({0, 0, 0}, {0, 0, 10}, hit, 1 << 3));
    // Disabled while the mask does match its new layer 4, so the miss that follows can only come
    // from the collider being off.
    near->SetEnabled(false);
    EXPECT_FALSE(world.Linecast({0, 0, 0}, {0, 0, 10}, hit, 1 << 4));
    engine.scene().DestroyImmediate(near->sceneObject());
    EXPECT_EQ(world.size(), 1u);
}

TEST_F(PhysicsTest, RaycastAllIsNearestFirstAndOverlapSphereListsEachColliderOnce) {
    auto* a = Box({0, 0, 6}, 0);
    auto* b = Box({0, 0, 3}, 0);
    Box({0, 0, 20}, 0);
    std::vector<RaycastHit> hits;
    // The direction has length 2, but the reach of 10 is in world units. Were it scaled by the
    // direction, the ray would get to 20 and also hit the third box, whose face is at 19.5.
    world.RaycastAll({0, 0, 0}, {0, 0, 2}, 10, kAllLayers, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, b);
    EXPECT_EQ(hits[1].collider, a);

    auto* sphere = SceneObject::Create("ball");
    sphere->transform()->SetPosition({0, 0, 4.4f});
    sphere->AddComponent<SphereCollider>();
    std::vector<Collider*> touching;
    // The query covers z from 3 to 5. Box b spans 2.5 to 3.5 and the ball's centre is inside,
    // while a begins at 5.5. The list is emptied by each call, as the query at -50 shows.
    world.OverlapSphere({0, 0, 4}, 1, kAllLayers, touching);
    EXPECT_EQ(touching.size(), 2u);  // b and the ball, not a
    world.OverlapSphere({0, 0, -50}, 1, kAllLayers, touching);
    EXPECT_TRUE(touching.empty());
}

TEST(AnimationCurve, EaseInOutAndLinearHoldTheirEndsOutsideTheKeys) {
    auto ease = AnimationCurve::EaseInOut(0, 1, 1, 0);
    EXPECT_FLOAT_EQ(ease->Evaluate(-1), 1);
    EXPECT_FLOAT_EQ(ease->Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease->Evaluate(0.1f), 1);
    // A straight line between the same ends would give exactly 0.9 here, so a higher value shows
    // the curve is eased.
    EXPECT_GT(ease->Evaluate(0.1f), 0.9f);  // flat at the start
    EXPECT_FLOAT_EQ(ease->Evaluate(2), 0);
    EXPECT_NEAR(AnimationCurve::Linear(0, 0, 2, 4)->Evaluate(0.5f), 1, 1e-5f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

TEST(PerlinNoise, StaysInTheUnitRangeAndIsSmooth) {
    for (float x = -20; x < 20; x += 0.37f) {
        float n = PerlinNoise(x, x * 0.5f + 3);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 1);
        EXPECT_NEAR(PerlinNoise(x + 1e-3f, x * 0.5f + 3), n, 0.01f);
    }
    // At whole coordinates every gradient contributes zero, which leaves the middle of the range.
    EXPECT_FLOAT_EQ(PerlinNoise(3, 7), 0.5f);
}

struct AnimatorTest : ::testing::Test {
    Engine engine;
    Animator* animator = nullptr;
    void SetUp() override {
        auto clip = std::make_shared<AnimationClip>();
        clip->length = 1;
        // The empty path means the animator's own object. Over one second x runs from 0 to 10, so
        // position and normalised time can be checked against each other.
        clip->bindings.push_back({"", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 10)});
        auto loop = std::make_shared<AnimationClip>();
        loop->length = 0.5f;
        loop->loop = true;
        auto ctl = std::make_shared<AnimatorController>();
        // The first state listed is the one the animator starts in, and the test below counts on
        // that being idle.
        ctl->states = {{"idle", loop, 1}, {"walk", clip, 1}};
        auto* o = SceneObject::Create("soldier");
        animator = o->AddComponent<Animator>();
        animator->SetController(ctl);
    }
};

TEST_F(AnimatorTest, PlaysNamedStatesOfClipsWithANormalisedTime) {
    engine.Frame(0.1);
    EXPECT_EQ(animator->currentState(), "idle");
    animator->Play("walk");
    for (int i = 0; i < 5; ++i) engine.Frame(0.1);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("walk"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(animator->transform()->localPosition().x, 5, 1e-3f);

    animator->Play("walk");  // no time: goes on where it is
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    // An explicit time of 0 restarts the state and poses the object at once: x is back at 0
    // without another frame.
    animator->Play("walk", 0, 0);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_NEAR(animator->transform()->localPosition().x, 0, 1e-3f);

    animator->Play("idle");
    // Eight steps are 0.8 s of a 0.5 s clip, or 1.6 rounds. An unknown state name afterwards
    // leaves the current one running.
    for (int i = 0; i < 8; ++i) engine.Frame(0.1);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);  // loops keep counting
    animator->Play("nowhere");
    EXPECT_EQ(animator->currentState(), "idle");

    animator->SetBool("isRunning", true);
    EXPECT_TRUE(animator->GetBoolHash(Animator::StringToHash("isRunning")));
    EXPECT_FALSE(animator->GetBool("other"));
}

TEST(ParticleSystem, SimulatesAheadThenPlays) {
    Engine engine;
    auto* root = SceneObject::Create("fx");
    auto* ps = root->AddComponent<ParticleSystem>();
    // Without this the frame below would start the system, and the count after Simulate would no
    // longer be exactly 10.
    ps->playOnAwake = false;
    ps->emissionRate = 10;
    ps->startLifetime = 5;
    auto* child = SceneObject::Create("sparks");
    child->transform()->SetParent(root->transform());
    auto* inner = child->AddComponent<ParticleSystem>();
    inner->playOnAwake = false;
    engine.Frame(0.1);

    // One second at 10 a second gives 10 particles and leaves the system paused. Ten more frames
    // after Play bring it to 20, since a lifetime of 5 s lets none expire in between.
    ps->Simulate(1, false, true);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_EQ(inner->particleCount(), 0);  // children not included
    EXPECT_FALSE(ps->isPlaying());
    ps->Play(true);
    EXPECT_TRUE(inner->isPlaying());
    for (int i = 0; i < 10; ++i) engine.Frame(0.1);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Stop();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Armature, DispatchesNamedEventsToTheListenersOfTheirType) {
    Engine engine;
    auto* a = SceneObject::Create("hero")->AddComponent<Armature>();
    std::vector<std::string> got;
    // The returned id is what removes this listener later. After that the second "step" reaches
    // nobody, so the list stays at two entries.
    int id = a->AddEventListener("soundEvent", [&](const ArmatureEvent& e) { got.push_back(e.name); });
    a->AddEventListener("frameEvent", [&](const ArmatureEvent& e) { got.push_back("frame:" + e.name); });
    a->DispatchEvent({"soundEvent", "step", "walk"});
    a->DispatchEvent({"frameEvent", "hit", "attack"});
    a->RemoveEventListener("soundEvent", id);
    a->DispatchEvent({"soundEvent", "step", "walk"});
    EXPECT_EQ(got, (std::vector<std::string>{"step", "frame:hit"}));
    EXPECT_FALSE(a->HasEventListener("soundEvent"));
}

}  // namespace
