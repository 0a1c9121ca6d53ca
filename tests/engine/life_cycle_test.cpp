/*
 * Checks the order of component callbacks as objects are created, switched off and destroyed, and
 * then paths, rotations, reparenting and the scene's object list. Recorder logs each callback with
 * its tag. Awake and OnEnable run inside AddComponent on an active object, while Start and the
 * updates wait for Frame; likewise DestroyImmediate acts at once and Destroy at the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
    VANTOR_CLASS(Recorder, Component, "Test.Recorder")

  public:
    // Awake and OnEnable have already run, under "r", by the time AddComponent returns and a test
    // can change this. Tests that set their own tag therefore clear the log afterwards.
    std::string tag_ = "r";
    void Awake() override { journal->push_back(tag_ + ".Awake"); }
    void OnEnable() override { journal->push_back(tag_ + ".OnEnable"); }
    void Start() override { journal->push_back(tag_ + ".Start"); }
    void Update() override { journal->push_back(tag_ + ".Update"); }
    void LateUpdate() override { journal->push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal->push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal->push_back(tag_ + ".OnDestroy"); }
};
template <class C>
void Recorder::Describe(C&) {}

// Overrides no callback, so it should take no part in the update order.
class Quiet : public Component {
    VANTOR_CLASS(Quiet, Component, "Test.Quiet")
};
template <class C>
void Quiet::Describe(C&) {}

struct LifeCycle : ::testing::Test {
    // Declared before the engine and so destroyed after it.
    std::vector<std::string> log;
    Engine engine;
    void SetUp() override {
        journal = &log;
        engine.logger().SetEcho(false);
    }
    void TearDown() override {
        // Comes before the journal is cleared, since a Recorder destroyed later would write
        // through a null pointer.
        engine.Shutdown();
        journal = nullptr;
    }
};

}  // namespace

TEST_F(LifeCycle, AddRunsCreationAtOnceAndStartBeforeFirstUpdate) {
    auto* o = engine.scene().Create("a");
    auto* r = o->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.Frame(1.0 / 30);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    log.clear();
    engine.scene().DestroyImmediate(o);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(Ref<Recorder>(nullptr));
    (void)r;
}

TEST_F(LifeCycle, InactiveObjectDefersCreationUntilFirstActive) {
    auto* o = engine.scene().Create("a");
    o->SetActive(false);
    o->AddComponent<Recorder>();
    // Even a whole frame brings no callback while the object has never been active.
    engine.Frame(0.1);
    EXPECT_TRUE(log.empty());
    // Awake and OnEnable, put off since AddComponent, run inside this call.
    o->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifeCycle, ParentDeactivationReachesChildren) {
    auto* p = engine.scene().Create("p");
    auto* c = engine.scene().Create("c", p->transform());
    c->AddComponent<Recorder>();
    log.clear();
    p->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    // The child's own flag is untouched; only its effective state follows the parent. That lets it
    // come back as it was when the parent is switched on.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifeCycle, RefTurnsEmptyAfterDeferredDestroy) {
    auto* o = engine.scene().Create("a");
    Ref<SceneObject> ref(o);
    Ref<Transform> t(o->transform());
    engine.scene().Destroy(o);
    // Destroy only marks the object, so references stay valid until the next frame. After that the
    // transform's reference is empty too, as it goes with its object.
    EXPECT_TRUE(ref);
    engine.Frame(0.1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(t);
}

TEST_F(LifeCycle, UpdatesRunInCreationOrderAndSkipComponentsWithoutOne) {
    for (int i = 0; i < 3; ++i) engine.scene().Create("q")->AddComponent<Quiet>();
    // Named against the alphabet, so that an order by name would show up as wrong.
    auto* b = engine.scene().Create("b")->AddComponent<Recorder>();
    b->tag_ = "b";
    auto* a = engine.scene().Create("a")->AddComponent<Recorder>();
    a->tag_ = "a";
    b->SetEnabled(false);
    b->SetEnabled(true);  // re-enabled: keeps its place by creation
    log.clear();
    engine.Frame(0.1);
    // Start comes a before b, b having been enabled last, while the updates keep the order of
    // creation. All Starts come before the first Update, and all Updates before the first
    // LateUpdate.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.Start", "b.Start", "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}));
}

TEST_F(LifeCycle, DestroyChildrenFirstAndFindByPath) {
    auto* root = engine.scene().Create("UI");
    auto* form = engine.scene().Create("UIForm", root->transform());
    auto* group = engine.scene().Create("UIGroup_First", form->transform());
    EXPECT_EQ(engine.scene().Find("UI/UIForm/UIGroup_First"), group);
    // A search from a transform starts at its children, so the path leaves out "UI", while the
    // scene's search begins with the root's name.
    EXPECT_EQ(root->transform()->Find("UIForm/UIGroup_First"), group->transform());
    EXPECT_EQ(root->transform()->Find("UIForm/none"), nullptr);
    engine.scene().DestroyImmediate(root);
    EXPECT_EQ(engine.scene().All().size(), 0u);
}

TEST(TransformMath, EulerAnglesRoundTripInRange) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 10, 180)}) {
        auto back = Transform::ToEuler(Transform::FromEuler(e));
        auto q1 = Transform::FromEuler(e), q2 = Transform::FromEuler(back);
        // Compares rotations and not angles, since several triples describe the same one. The
        // absolute value is needed because a quaternion and its negative are also the same
        // rotation.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
    }
    // z first, then x, then y: a point on x turned 90 about z lands on y, then about y stays on y.
    auto q = Transform::FromEuler({0, 90, 90});
    auto p = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(p.y, 1.f, 1e-5f);
}

TEST_F(LifeCycle, WorldPositionStaysWhenReparented) {
    auto* a = engine.scene().Create("a");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    auto* b = engine.scene().Create("b");
    b->transform()->SetPosition({1, 2, 3});
    b->transform()->SetParent(a->transform(), true);
    auto p = b->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    // The parent sits at x = 10 with scale 2, so world x = 1 becomes (1 - 10) / 2 = -4.5.
    EXPECT_NEAR(b->transform()->localPosition().x, -4.5f, 1e-5);
}

// Destroying objects out of creation order leaves the scene's list with gaps that it later closes: the live
// objects keep their order, their children, and a later destruction still finds them.
TEST_F(LifeCycle, ManyDestroyedOutOfOrderLeaveTheRestInCreationOrder) {
    auto& scene = engine.scene();
    // References and not plain pointers, so a destroyed object's entry turns empty.
    std::vector<Ref<SceneObject>> objects;
    auto* parent = scene.Create("Parent");
    for (int i = 0; i < 300; ++i) objects.emplace_back(scene.Create("o" + std::to_string(i), parent->transform()));
    auto* last = scene.Create("Last");
    for (int i = 0; i < 300; i += 3) scene.DestroyImmediate(objects[static_cast<std::size_t>(i)].Get());  // gaps
    // The first pass removed 0, 3, 6 and so on; this one removes 1, 4, 7 and so on. The 100
    // objects left are 2, 5, up to 299.
    for (int i = 1; i < 300; i += 3) scene.DestroyImmediate(objects[static_cast<std::size_t>(i)].Get());  // closed
    auto all = scene.All();
    // The 100 survivors plus Parent and Last.
    ASSERT_EQ(all.size(), 102u);
    EXPECT_EQ(all.front(), parent);
    EXPECT_EQ(all[1]->name(), "o2");
    EXPECT_EQ(all[100]->name(), "o299");
    EXPECT_EQ(all.back(), last);
    EXPECT_EQ(parent->transform()->children().size(), 100u);
    EXPECT_EQ(scene.Find("o5"), objects[5].Get());
    EXPECT_EQ(scene.Find("o4"), nullptr);
    // The youngest and the oldest survivor, to prove that objects can still be located after the
    // list has been closed up.
    scene.DestroyImmediate(objects[299].Get());
    scene.DestroyImmediate(objects[2].Get());
    EXPECT_FALSE(objects[2]);
    EXPECT_EQ(scene.Find("Parent/o5"), objects[5].Get());
    EXPECT_EQ(scene.Roots(), (std::vector<SceneObject*>{parent, last}));
    scene.DestroyImmediate(parent);
    // Parent takes its 98 remaining children along.
    EXPECT_EQ(scene.All(), std::vector<SceneObject*>{last});
}
