/*
 * Checks which world points count as inside the main camera's view, and how the two detection
 * components show or hide objects from that. The fixture places a camera, starts a script machine
 * and lets the Lua function hear append T or F for each reported change. Tests move an object in
 * or out of view, run enough frames for the component's next periodic test, and compare both the
 * object's state and the string heard so far.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "script/lua.h"
#include "script/machine.h"
#include "script/register.h"
#include "world/register.h"
#include "world/visual_detection_camera.h"

using namespace engine;

namespace {

// A main camera at z = -10 looking along +z, and the scripts, which hear every change of what is in view.
struct Visibility : ::testing::Test {
    Engine engine;
    std::unique_ptr<script::Machine> m;
    SceneObject* camera = nullptr;

    void SetUp() override {
        engine.logger().SetEcho(false);
        // Both sets of classes go into the registry before the machine installs it, so the scripts
        // get the complete list.
        script::RegisterScriptClasses(engine.classes());
        vantor::RegisterWorldClasses(engine.classes());
        m = std::make_unique<script::Machine>(engine);
        m->InstallClasses(engine.classes());
        camera = SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->transform()->SetPosition({0, 0, -10});
        ASSERT_TRUE(m->DoString("heard = ''; function hear(seen) heard = heard .. (seen and 'T' or 'F') end"));
    }
    void TearDown() override {
        // The watchers hold Lua functions that belong to the machine, so the engine is shut down
        // while the machine still exists.
        engine.Shutdown();
        m.reset();
    }
    std::string Heard() {
        lua_State* L = m->state();
        lua_getglobal(L, "heard");
        // Copied into a std::string before the pop, because Lua may free the characters once the
        // value has left the stack.
        std::string s = lua_tostring(L, -1);
        lua_pop(L, 1);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 30);
    }
    template <class T>
    T* Watch(SceneObject* o) {
        auto* v = o->AddComponent<T>();
        v->SetVisualCallback(m->GetFunction("hear"));
        return v;
    }
};

}  // namespace

TEST(ViewTest, EdgesCountAndBehindNeverDoes) {
    Engine e;
    auto* o = SceneObject::Create("Main Camera");
    o->SetTag("MainCamera");
    auto* cam = o->AddComponent<Camera>();
    o->transform()->SetPosition({0, 0, -10});
    // The point lies on the camera's axis, so its sideways position is central; only its depth can
    // rule it out.
    EXPECT_FALSE(vantor::IsInMainView({0, 0, -20})) << "behind the camera";
    // x = 1 is the right border, and depth 10 from a camera at z = -10 lands on the plane z = 0.
    // The small step inwards below leaves room for rounding.
    Vector3 edge = cam->ViewportToWorldPoint({1, 0.5f, 10});
    EXPECT_TRUE(vantor::IsInMainView(edge - Vector3(1e-4f, 0, 0)));
    EXPECT_FALSE(vantor::IsInMainView(edge + Vector3(0.01f, 0, 0)));
    o->SetActive(false);
    EXPECT_FALSE(vantor::IsInMainView({0, 0, 0})) << "no main camera";
}

TEST_F(Visibility, ARendererFollowsTheViewEveryPeriodAndALoweredPeriodKeepsTesting) {
    auto* house = SceneObject::Create("House");
    auto* sprite = house->AddComponent<SpriteRenderer>();
    auto* v = Watch<vantor::VisualDetectionCamera>(house);
    Frames(25);  // the first test (frame 21) finds it in view: nothing to tell
    EXPECT_EQ(Heard(), "");
    // Turned off behind the component's back while the house stays in view. The test repairs the
    // renderer, but since the view has not changed there is nothing to report.
    sprite->SetEnabled(false);
    Frames(20);
    EXPECT_TRUE(sprite->enabled()) << "switched on again at the next test, without a call";
    EXPECT_EQ(Heard(), "");

    // The index now stands above a lowered period: the next frame tests.
    house->transform()->SetPosition({100, 0, 0});
    // The frame index is already past 2, so a component that waited for the index to equal the
    // period would never test again.
    v->m_FrameCount = 2;
    Frames(1);
    EXPECT_FALSE(sprite->enabled());
    EXPECT_FALSE(v->Visual());
    EXPECT_EQ(Heard(), "F");
    house->transform()->SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_TRUE(sprite->enabled()) << "a hidden object is shown again";
    EXPECT_EQ(Heard(), "FT");

    // IsInMainView is false without a main camera. Taken as a result, that would hide the house
    // and add an F, so the component has to tell the two cases apart.
    camera->SetActive(false);  // no main camera: the tests are skipped and nothing changes
    house->transform()->SetPosition({100, 0, 0});
    Frames(6);
    EXPECT_TRUE(sprite->enabled());
    EXPECT_EQ(Heard(), "FT");
}

TEST_F(Visibility, ChildrenFollowTheViewOnAChangeAndALoweredPeriodKeepsTesting) {
    auto* troop = SceneObject::Create("Troop");
    auto* flag = SceneObject::Create("Flag");
    flag->transform()->SetParent(troop->transform(), false);
    flag->AddComponent<SpriteRenderer>();
    auto* banner = SceneObject::Create("Banner");
    banner->transform()->SetParent(troop->transform(), false);
    troop->transform()->SetPosition({100, 0, 0});
    auto* v = Watch<vantor::ChildrenVisualDetectionCamera>(troop);
    Frames(30);
    EXPECT_FALSE(flag->activeSelf());
    EXPECT_FALSE(banner->activeSelf()) << "every direct child, with a renderer or not";
    EXPECT_EQ(Heard(), "F");

    // The children are inactive by now, yet the test on their parent must go on, or nothing could
    // wake them again.
    v->m_FrameCount = 1;
    troop->transform()->SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(flag->activeSelf());
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(Heard(), "FT");

    auto* empty = SceneObject::Create("Empty");
    // Out of view on purpose: had a test run, Visual would have turned false.
    empty->transform()->SetPosition({100, 0, 0});
    auto* idle = empty->AddComponent<vantor::ChildrenVisualDetectionCamera>();
    Frames(25);
    EXPECT_TRUE(idle->Visual()) << "without renderers below it the test never runs";
}
