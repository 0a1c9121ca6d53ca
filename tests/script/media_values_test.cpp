/*
 * Runs Lua chunks against live engine objects to check how native values look from a script.
 * Components and a mesh are pushed as Lua globals, and asserts inside the chunk compare the fields
 * of the tables that come back. A failed assert makes DoString return false, and the last captured
 * log entry is then printed as the reason.
 */
#include <gtest/gtest.h>

#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene.h"
#include "script/machine.h"
#include "script/register.h"

using namespace engine;

// Rays, bounds, touches and corner arrays reach the scripts as tables with named members.
TEST(MediaValues, RaysBoundsTouchesAndCornersAreTables) {
    Engine engine;
    engine.logger().SetEcho(false);
    engine.logger().SetCapture(true);
    script::RegisterScriptClasses(engine.classes());
    auto m = std::make_unique<script::Machine>(engine);
    m->InstallClasses(engine.classes());

    auto* cam = engine.scene().Create("Camera")->AddComponent<Camera>();
    cam->orthographic = true;
    auto* box = engine.scene().Create("Box");
    // A 20 by 10 rect with its pivot at the centre has local corners from (-10, -5) to (10, 5).
    // The script counts them from 1, so corners[1].x is -10 and corners[3].y is 5.
    ApplyRect(*box, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}});
    InputSystem::Install(engine);
    // Finger id 3 differs from the touch's index on purpose: the script asks for GetTouch(0) and
    // must find fingerId 3.
    engine.Get<InputState>().InjectTouch(3, TouchPhase::Began, {5, 6});
    engine.Frame(0.016);

    lua_State* L = m->state();
    script::Push(L, cam);
    lua_setglobal(L, "cam");
    ASSERT_TRUE(m->DoString(R"(
        local ray = cam:ScreenPointToRay({x = 10, y = 10, z = 0})
        assert(ray.direction.z > 0.99, "ray direction")
        local t = Engine.Input.GetTouch(0)
        assert(t.fingerId == 3 and t.position.x == 5 and t.position.y == 6, "touch")
        assert(Engine.Input.touches.n == 1, "touches")
        local box = Engine.SceneObject.Find("Box")
        local corners = box:GetComponent(Engine.RectTransform):GetLocalCorners()
        assert(corners.n == 4 and corners[1].x == -10 and corners[3].y == 5,
               "corners " .. corners[1].x .. " " .. corners[3].y)
    )")) << (engine.logger().Captured().empty() ? std::string() : engine.logger().Captured().back().second);

    auto mesh = std::make_shared<Mesh>();
    // These two points give a centre x of (-1 + 3) / 2 = 1 and a height of 4 - (-2) = 6.
    mesh->SetVertices({{-1, -2, 0}, {3, 4, 0}});
    mesh->RecalculateBounds();
    script::Push(L, mesh);
    lua_setglobal(L, "mesh");
    ASSERT_TRUE(m->DoString(R"(
        local b = mesh.bounds
        assert(b.center.x == 1 and b.size.y == 6 and b.min.x == -1 and b.max.y == 4, "bounds")
    )")) << (engine.logger().Captured().empty() ? std::string() : engine.logger().Captured().back().second);
    // Shutdown runs while the machine still exists; the machine, declared after the engine, is
    // then destroyed before it.
    engine.Shutdown();
}
