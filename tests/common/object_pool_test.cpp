/*
 * Drives pools of scene objects through a live engine, by direct calls and from Lua, and the plain
 * ObjectPool<T> template by itself. The fixture gives each of its tests a fresh scene holding a
 * manager component and a template object, and the tests then take and return clones by pool name.
 * Waiting objects of all the manager's pools sit under the one root it exposes, so child counts
 * there add up over pools.
 */
#include <gtest/gtest.h>

#include "common/object_pool.h"
#include "common/object_pool_manager.h"
#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "script/binder.h"
#include "script/machine.h"
#include "script/register.h"

namespace vantor {
namespace {

// The raw pointers refer to objects in this engine's scene and are not freed here, so they must
// not be used after TearDown shuts the engine down.
struct Pools : ::testing::Test {
    engine::Engine engine;
    engine::SceneObject* host = nullptr;
    ObjectPoolManager* pools = nullptr;
    engine::SceneObject* prefab = nullptr;

    void SetUp() override {
        engine.logger().SetEcho(false);
        engine.logger().SetCapture(true);
        host = engine.scene().Create("GameManager");
        pools = host->AddComponent<ObjectPoolManager>();
        prefab = engine.scene().Create("Coin");
        // The child lets a test tell a whole clone from a bare one, and its different name keeps
        // it out of CountNamed("Coin").
        engine.scene().Create("Shine", prefab->transform());
    }
    void TearDown() override { engine.Shutdown(); }
    // The template counts too: with three clones of it in the scene, the answer for "Coin" is 4.
    std::size_t CountNamed(const std::string& name) {
        std::size_t n = 0;
        for (auto* o : engine.scene().All()) n += o->name() == name;
        return n;
    }
};

TEST_F(Pools, WaitingObjectsAreInactiveUnderTheFarRoot) {
    auto pool = pools->CreatePool("coins", 3, 1, prefab);
    auto* root = pools->PoolRootObject();
    EXPECT_EQ(root->sceneObject()->name(), "ObjectPool");
    EXPECT_EQ(root->parent(), host->transform());
    EXPECT_EQ(root->localPosition(), glm::vec3(5000, 5000, 5000));
    // maxSize 1 is not a limit: all three were made.
    ASSERT_EQ(root->childCount(), 3);
    for (auto* child : root->children()) {
        EXPECT_FALSE(child->sceneObject()->activeSelf());
        EXPECT_EQ(child->childCount(), 1);  // whole clones, children included
    }

    std::vector<engine::SceneObject*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(pools->Get("coins"));
    EXPECT_EQ(CountNamed("Coin"), 4u);  // the three waiting clones, no new one
    for (auto* o : taken) {
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(o->transform()->parent(), root);  // stays until the caller moves it
    }
    // Taking an object does not move it, so the child indexes are still those of creation: index 2
    // was added last and came out first.
    EXPECT_EQ(taken[0], root->GetChild(2)->sceneObject());  // last in, first out
    pools->Get("coins");
    EXPECT_EQ(CountNamed("Coin"), 5u);  // the fourth one is cloned

    // Unbounded the other way too: more objects come back than were ever made by the pool.
    for (int i = 0; i < 3; ++i) pools->Release("coins", engine.scene().Create("Coin"));
    // The four calls of Get have emptied the pool, so the count is just the three objects released
    // here, none of which it made.
    EXPECT_EQ(pool->availableCount(), 3u);
}

TEST_F(Pools, ReturningKeepsLocalPlacementAndChecksThePoolName) {
    auto pool = pools->CreatePool("coins", 0, 0, prefab);
    auto* parent = engine.scene().Create("Hud");
    parent->transform()->SetLocalPosition({10, 0, 0});
    auto* coin = engine.scene().Create("Coin", parent->transform());
    coin->transform()->SetLocalPosition({1, 2, 3});

    // Both calls carry a name that does not fit, one given to the pool itself and one to the
    // manager, and each must leave the coin active and under its parent.
    pool->ReturnObjectToPool("other", coin);
    pools->Release("no such pool", coin);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), parent->transform());

    pool->ReturnObjectToPool("coins", coin);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), pools->PoolRootObject());
    // The local position stays, so the world position jumps: (11, 2, 3) under Hud becomes (5001,
    // 5002, 5003) under the pool root.
    EXPECT_EQ(coin->transform()->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(pools->Get("no such pool"), nullptr);
}

TEST_F(Pools, ADestroyedWaitingObjectIsReplacedByAClone) {
    pools->CreatePool("coins", 1, 1, prefab);
    auto* waiting = pools->PoolRootObject()->GetChild(0)->sceneObject();
    engine.scene().Destroy(waiting);
    // A frame is run so that the destruction is complete before Get meets the pool's one entry.
    engine.Frame(0.1);
    auto* got = pools->Get("coins");
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->activeSelf());
    EXPECT_EQ(CountNamed("Coin"), 2u);  // the template and the fresh clone
}

TEST_F(Pools, APoolOfAGeneralObjectOnlyKeepsIt) {
    // This inner pool is never used as one; it merely serves as some engine object that is not a
    // scene object.
    auto asset = std::make_shared<GameObjectPool>("inner", script::Value(), 0, 0, nullptr);
    auto pool = pools->CreatePoolOf("things", 0, 0, script::Value(std::shared_ptr<engine::Object>(asset)));
    EXPECT_EQ(pool->ObjectInstance().AsObject(), asset.get());
    EXPECT_THROW(pool->NewObjectInstance(), std::runtime_error);
    // The pool starts with nothing waiting, so Get has to make an instance and fails as
    // NewObjectInstance does, while an unknown pool name gives null.
    EXPECT_THROW(pools->Get("things"), std::runtime_error);
    // Replacing a pool by name leaves the old pool's objects where they are.
    pools->CreatePool("coins", 2, 2, prefab);
    pools->CreatePool("coins", 1, 1, prefab);
    // Two objects of the replaced pool and one of the new pool make three, though the name now
    // leads only to the new one.
    EXPECT_EQ(pools->PoolRootObject()->childCount(), 3);
    EXPECT_EQ(pools->GetPool("coins")->availableCount(), 1u);
}

TEST(ObjectPool, PopsLastReleasedAndReportsADoubleRelease) {
    engine::Engine engine;
    engine.logger().SetEcho(false);
    engine.logger().SetCapture(true);
    int got = 0, released = 0;
    ObjectPool<int> pool([&](int&) { ++got; }, [&](int&) { ++released; });
    EXPECT_THROW(pool.Get(), std::out_of_range);
    // Set by hand because nothing here creates objects through the pool: 3 in all with 3 waiting
    // leaves countActive at 0.
    pool.countAll = 3;
    pool.Release(1);
    pool.Release(2);
    // The repeated release is logged as an error but still goes through: it is stored again and
    // the callback runs, hence 3 waiting and 3 released.
    pool.Release(2);
    EXPECT_EQ(pool.countInactive(), 3);
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.Get(), 2);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(released, 3);
    bool reported = false;
    for (auto& [type, text] : engine.logger().Captured())
        reported |= type == engine::LogType::Error && text.find("already released to pool") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(Pools, ScriptsCreateTakeAndReturn) {
    auto& r = engine.classes();
    // The registry has to be filled before InstallClasses hands its classes to the machine.
    script::RegisterScriptClasses(r);
    script::Register<GameObjectPool>(r);
    script::Register<ObjectPoolManager>(r);
    script::Machine m(engine);
    m.InstallClasses(r);
    // Both starting clones are taken as a and b; a goes back and, being last in, comes out again
    // as c. b was never moved, so its parent is still the pool root, and the fresh clone keeps the
    // template's name unchanged.
    ASSERT_TRUE(m.DoString(R"(
        function Run(pools, prefab)
            local pool = pools:CreatePool("coins", 2, 0, prefab)
            local a = pools:Get("coins")
            local b = pool:NextAvailableObject()
            pools:Release("coins", a)
            local c = pools:Get("coins")
            local fresh = pool:NewObjectInstance()
            return a == c, a.activeSelf, b.transform.parent.sceneObject.name, pools:GetPool("none") == nil,
                   fresh.name
        end)"));
    std::vector<script::Value> args{script::Value(static_cast<engine::Object*>(pools)),
                                    script::Value(static_cast<engine::Object*>(prefab))};
    auto out = m.CallFunction("Run", args);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), 5u);
    EXPECT_EQ((*out)[0].AsBool(), true);
    EXPECT_EQ((*out)[1].AsBool(), true);
    EXPECT_EQ(*(*out)[2].AsString(), "ObjectPool");
    EXPECT_EQ((*out)[3].AsBool(), true);
    EXPECT_EQ(*(*out)[4].AsString(), "Coin");
    m.Close();
}

}  // namespace
}  // namespace vantor
