/*
 * Checks that Lua scripts can set fields, call methods and pass callbacks on scene components,
 * with the C++ side reading the same objects back. Each test creates named objects, runs a frame,
 * lets a script find them by name and then compares both views. Results that only the script knows
 * stay in Lua globals, which a later chunk asserts on.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "lua_world.h"
#include "world/components/bezier_point.h"
#include "world/components/building_info.h"
#include "world/components/skeleton_change_part.h"
#include "world/scene_component_classes.h"
#include "world/super_camera.h"

using namespace engine;

namespace {

// The scripts drive the orbit camera and the scene components through their descriptions.
struct Scripted : test::LuaWorld {
    void SetUp() override {
        // Puts input into the engine owned by the base fixture; the camera test later presses a
        // key through the InputState of that same engine.
        InputSystem::Install(engine);
        Install(vantor::RegisterSceneComponentClasses);
    }
};

TEST_F(Scripted, TheScriptsConfigureAndDriveTheOrbitCamera) {
    auto* hero = SceneObject::Create("hero");
    hero->transform()->SetPosition({3, 0, 0});
    auto* cam = SceneObject::Create("cam")->AddComponent<vantor::SuperCamera>();
    cam->target = hero->transform();
    engine.Frame(0.1);
    // Values change shape on the way: the number 0 arrives as the enum value Swipe, and a table
    // with x and y as a Vector2. No frame runs between the script and the checks on distance and
    // rotation, so these see exactly what was assigned, before any easing or clamping.
    Run(R"(
        local cam = Engine.SceneObject.Find("cam"):GetComponent(SuperCamera)
        cam.maxDistance = 20
        cam.allowEdgeKeys = true
        cam.lockToTarget = true
        cam.mobileRotationType = 0
        cam.CurrentDistance = 12
        cam.CurrentRotation = { x = 45, y = 10 }
        seen = 0
        cam:SetFocusPositionChange(function(p) seen = seen + 1; lastX = p.x end)
        cam:PlayShake()
        shaking = cam.isShakePlaying
        curveAtEnd = cam.shakeCurve:Evaluate(1)
    )");
    EXPECT_FLOAT_EQ(cam->CurrentDistance(), 12);
    EXPECT_FLOAT_EQ(cam->maxDistance, 20);
    EXPECT_EQ(cam->CurrentRotation(), Vector2(45, 10));
    EXPECT_EQ(cam->mobileRotationType, vantor::SuperCamera::RotationControlType::Swipe);
    EXPECT_TRUE(cam->isShakePlaying);
    engine.Get<InputState>().InjectKey(cam->keyMoveUp, true);
    for (int i = 0; i < 3; ++i) engine.Frame(0.1);
    // The globals outlive the chunk that set them. One false condition raises a Lua error, which
    // has to surface here as a failed DoString.
    EXPECT_TRUE(m->DoString("assert(seen > 0 and shaking == true and curveAtEnd == 0)"));
}

TEST_F(Scripted, BuildingRecordsAndABezierFlightWithALuaCallback) {
    auto* o = SceneObject::Create("camp");
    auto* b = o->AddComponent<vantor::BuildingInfo>();
    o->AddComponent<vantor::BezierPoint>();
    engine.Frame(0.1);
    // Fetching the component twice must give values that compare equal in Lua, or scripts could
    // not use components as identities. The Lua function handed to Init has to stay callable after
    // this chunk ends, since the arrival comes in a later frame.
    Run(R"(
        local o = Engine.SceneObject.Find("camp")
        local info = o:GetComponent(BuildingInfo)
        info.buildingId = 101
        info.buildingName = "Camp"
        same = info == o:GetComponent(BuildingInfo)
        arrived = 0
        o:GetComponent(BezierPoint):Init({x = 0, y = 0, z = 0}, {x = 10, y = 0, z = 0}, 5, 10,
                                          function() arrived = arrived + 1 end)
    )");
    EXPECT_EQ(b->buildingId, 101);
    EXPECT_EQ(b->buildingName, "Camp");
    // Runs on after the arrival, so a callback fired twice would leave arrived at 2.
    for (int i = 0; i < 10; ++i) engine.Frame(0.1);
    EXPECT_TRUE(m->DoString("assert(same and arrived == 1)"));
}

TEST_F(Scripted, HeadPartsCrossAsTables) {
    auto* hero = SceneObject::Create("hero");
    auto* part = hero->AddComponent<vantor::SkeletonChangePart>();
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b");
    engine.Frame(0.1);
    // Lists cross as tables with 1-based entries and an explicit n, in both directions, the nested
    // objs lists too. HeadIndex is a method in C++ but is read here like a field, without a call.
    Run(R"(
        local part = Engine.SceneObject.Find("hero"):GetComponent(SkeletonChangePart)
        local a, b = Engine.SceneObject.Find("a"), Engine.SceneObject.Find("b")
        part.m_HeadParts = { { id = 1, objs = { a, n = 1 } }, { id = 2, objs = { b, n = 1 } }, n = 2 }
        part:ChangeHead(2)
        count = part.m_HeadParts.n
        secondId = part.m_HeadParts[2].id
        index = part.HeadIndex
    )");
    // Stops the test if the list did not arrive whole, before the active flags are judged.
    ASSERT_EQ(part->m_HeadParts.size(), 2u);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(m->DoString("assert(count == 2 and secondId == 2 and index == 2)"));
}

}  // namespace
