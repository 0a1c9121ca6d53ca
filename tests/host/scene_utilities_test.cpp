/*
 * Runs the GoUtil helpers and ParamComponent against a live engine, calling them from Lua
 * functions and, in places, straight from C++. The fixture registers the classes, builds a script
 * machine on the engine and installs them in it. Tests then define Lua functions with DoString,
 * run them through Call, and compare the returned values or the state of the native objects.
 */
#include <gtest/gtest.h>

#include "engine/canvas/text.h"
#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "host/go_util.h"
#include "host/param_component.h"
#include "script/binder.h"
#include "script/machine.h"
#include "script/register.h"

namespace vantor {
namespace {

struct SceneUtilities : ::testing::Test {
    engine::Engine engine;
    std::unique_ptr<script::Machine> m;
    void SetUp() override {
        engine.logger().SetEcho(false);
        // The classes must be in the registry before InstallClasses reads it, or the scripts below
        // would not find GoUtil and ParamComponent.
        auto& r = engine.classes();
        script::RegisterScriptClasses(r);
        script::Register<GoUtil>(r);
        script::Register<ParamComponent>(r);
        m = std::make_unique<script::Machine>(engine);
        m->InstallClasses(r);
    }
    void TearDown() override {
        // The machine was built on this engine, so it is closed before the engine shuts down.
        m->Close();
        engine.Shutdown();
    }
    // A failed call is recorded but does not end the test, and it yields an empty vector, so a
    // caller that indexes the result must check its size first.
    std::vector<script::Value> Call(const std::string& fn, std::vector<script::Value> args) {
        auto out = m->CallFunction(fn, args);
        EXPECT_TRUE(out) << fn;
        return out ? *out : std::vector<script::Value>{};
    }
};

// A value that is not a number becomes -999, so a nil cannot pass for the zeros that some calls
// are expected to return.
std::vector<double> Numbers(const std::vector<script::Value>& v) {
    std::vector<double> out;
    for (auto& x : v) out.push_back(x.AsNumber().value_or(-999));
    return out;
}

TEST_F(SceneUtilities, GoUtilPassesCoordinatesAsNumbers) {
    auto* parent = engine.scene().Create("Parent");
    // The parent is both moved and turned, so the child's local and world values differ and a
    // mix-up between them would show.
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalRotation(engine::Transform::FromEuler({0, 90, 0}));
    auto* child = engine.scene().Create("Child", parent->transform());
    ASSERT_TRUE(m->DoString(R"(
        function Move(t, go)
            GoUtil.SetLocalPos(t, 1, 2, 3)
            local lx, ly, lz = GoUtil.GetLocalObjPos(go)
            GoUtil.SetScale(go, 2, 2, 2)
            local sx = GoUtil.GetScale(t)
            GoUtil.SetRotation(t, 0, 0, 0, 1)
            local qx, qy, qz, qw = GoUtil.GetRotation(go)
            return lx, ly, lz, sx, qx, qy, qz, qw
        end
        function Missing()
            GoUtil.SetPos(nil, 1, 2, 3)
            local x, y, z = GoUtil.GetPos(nil)
            local a, b, c = GoUtil.GetObjPos(nil)
            return x, y, z, a, b, c
        end)"));
    auto* t = child->transform();
    auto out = Call(
        "Move", {script::Value(static_cast<engine::Object*>(t)), script::Value(static_cast<engine::Object*>(child))});
    // The local rotation, not the world one, though the parent is turned.
    EXPECT_EQ(Numbers(out), (std::vector<double>{1, 2, 3, 2, 0, 0, 0, 1}));
    EXPECT_EQ(Numbers(Call("Missing", {})), (std::vector<double>(6, 0)));

    // World (10, 0, 5) less the parent's (10, 0, 0) leaves (0, 0, 5); undoing the 90 degree turn
    // about y makes that x = -5 locally.
    GoUtil::SetObjPos(child, 10, 0, 5);
    float x, y, z;
    GoUtil::GetPos(t, x, y, z);
    EXPECT_NEAR(x, 10, 1e-4);
    EXPECT_NEAR(z, 5, 1e-4);
    GoUtil::GetLocalPos(t, x, y, z);
    EXPECT_NEAR(x, -5, 1e-4);  // the parent's quarter turn about y
}

TEST_F(SceneUtilities, ParamsAreReadByKeyTheFirstRecordWinning) {
    auto* go = engine.scene().Create("Holder");
    auto* p = go->AddComponent<ParamComponent>();
    // The lookup by "hp" gives 5, while the script's intParams[2], counted from one, still reads
    // 9: the duplicate stays in the list.
    p->intParams = {{"hp", 5}, {"hp", 9}};
    p->stringParams = {{"title", "Keep"}};
    p->vector3Params = {{"at", {1, 2, 3}}};
    p->objectParams = {{"self", go}};
    ASSERT_TRUE(m->DoString(R"(
        function Read(p)
            local at = p:GetVector3Param("at")
            local none = p:GetVector3Param("none")
            return p:GetIntParam("hp"), p:GetIntParam("mp"), p:GetStringParam("title"), p:GetStringParam("none"),
                   p:GetFloatParam("none"), at.y, none.z, p:GetObjectParam("self").name, p:GetObjectParam("x") == nil,
                   p.intParams[2].value
        end
        function Write(p) p.floatParams = {{key = "speed", value = 1.5}} end)"));
    auto out = Call("Read", {script::Value(static_cast<engine::Object*>(p))});
    // Stops the test here if the call failed, since the lines below index up to out[9].
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[0].AsNumber(), 5);
    EXPECT_EQ(out[1].AsNumber(), 0);
    EXPECT_EQ(*out[2].AsString(), "Keep");
    EXPECT_EQ(*out[3].AsString(), "");
    EXPECT_EQ(out[4].AsNumber(), 0);
    EXPECT_EQ(out[5].AsNumber(), 2);
    EXPECT_EQ(out[6].AsNumber(), 0);
    EXPECT_EQ(*out[7].AsString(), "Holder");
    EXPECT_EQ(out[8].AsBool(), true);
    EXPECT_EQ(out[9].AsNumber(), 9);
    // Assigning a Lua table of key and value pairs fills the native list; 1.5 is exact in binary,
    // so it can be compared for equality.
    Call("Write", {script::Value(static_cast<engine::Object*>(p))});
    EXPECT_EQ(p->GetFloatParam("speed"), 1.5f);
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

TEST_F(SceneUtilities, TextColourAndTileMapCallsFromLua) {
    auto* o = engine.scene().Create("Label");
    auto* text = o->AddComponent<engine::Text>();
    // PushObject leaves the object on the Lua stack, and lua_setglobal pops it into the global
    // that the script uses.
    script::PushObject(m->state(), text);
    lua_setglobal(m->state(), "label");
    ASSERT_TRUE(m->DoString(R"(
        GoUtil.SetTextColor(label, 1, 0.5, 0)
        x, y, z = GoUtil.CellToWorld(nil, 3, 4, 0)
    )"));
    EXPECT_EQ(text->color(), (engine::Color{1, 0.5f, 0, 1}));
    lua_getglobal(m->state(), "x");
    EXPECT_EQ(lua_tonumber(m->state(), -1), 0);  // no tile map: zeros
    lua_pop(m->state(), 1);
}

}  // namespace
}  // namespace vantor
