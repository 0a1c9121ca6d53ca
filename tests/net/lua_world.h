#pragma once
// A running engine with the network classes installed in a Lua machine, a facade whose "LuaManager" is that
// machine (so that calls into Lua by name reach it), and the main-thread queue. Frames are stepped by hand.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/facade.h"
#include "common/loom.h"
#include "common/lua_host.h"
#include "common/register.h"
#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "loopback_peer.h"
#include "net/io_pool.h"
#include "net/register.h"
#include "net/tcp_common.h"
#include "script/machine.h"
#include "script/proxy.h"
#include "script/register.h"

namespace nettest {

class TestLuaHost : public engine::Component, public vantor::ILuaHost {
    VANTOR_CLASS(TestLuaHost, engine::Component, "Test.LuaHost")

  public:
    script::Machine* machine = nullptr;
    std::optional<std::vector<script::Value>> CallFunction(const std::string& name,
                                                           std::span<const script::Value> args) override {
        return machine ? machine->CallFunction(name, args) : std::nullopt;
    }
    void LuaGC() override {}
};
template <class C>
void TestLuaHost::Describe(C& c) {
    c.NotScripted();
}

class LuaWorld : public ::testing::Test {
  public:
    engine::Engine engine;
    std::unique_ptr<script::Machine> lua;
    engine::SceneObject* host = nullptr;

    void SetUp() override {
        Zub::TCPCommon::RestoreDefaults();
        engine.logger().SetEcho(false);
        engine.logger().SetCapture(true);
        script::RegisterScriptClasses(engine.classes());
        vantor::RegisterCommonClasses(engine.classes());
        vantor::RegisterNetClasses(engine.classes());
        lua = std::make_unique<script::Machine>(engine);
        lua->InstallClasses(engine.classes());
        vantor::Facade::Install([]() -> std::unique_ptr<vantor::Facade> { return std::make_unique<vantor::Facade>(); });
        host = engine.scene().Create("GameManager");
        auto* l = host->AddComponent<TestLuaHost>();
        l->machine = lua.get();
        vantor::Facade::Instance()->AddManager("LuaManager", l);
    }
    /// Adds the main-thread queue; components added before it step before it in a frame.
    void AddLoom() { engine.scene().Create("Loom")->AddComponent<vantor::Loom>(); }
    void TearDown() override {
        engine.Shutdown();
        lua.reset();
        Zub::IoPool::ShutdownShared();
        Zub::TCPCommon::RestoreDefaults();
    }

    void Step() { engine.Frame(1.0 / 30); }
    /// Steps frames until `done` holds, at most for the deadline of the loopback tests.
    template <class F>
    bool FramesUntil(F&& done) {
        return WaitUntil([&] {
            Step();
            return done();
        });
    }
    /// Binds a host object to a Lua global.
    void Global(const char* name, engine::Object* o) {
        script::PushObject(lua->state(), o);
        lua_setglobal(lua->state(), name);
    }
    void Run(const std::string& code) { ASSERT_TRUE(lua->DoString(code)) << LastLog(); }
    /// A Lua expression's value as text.
    std::string Eval(const std::string& expr) {
        Run("__eval = tostring(" + expr + ")");
        lua_State* L = lua->state();
        lua_getglobal(L, "__eval");
        std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return out;
    }
    std::string LastLog() {
        auto c = engine.logger().Captured();
        return c.empty() ? "" : c.back().second;
    }
    /// How many captured lines equal `text`.
    int Count(const std::string& text) {
        int n = 0;
        for (auto& [type, line] : engine.logger().Captured()) n += line == text;
        return n;
    }
    /// The position of the first captured line equal to `text`, or -1.
    int IndexOf(const std::string& text) {
        auto c = engine.logger().Captured();
        for (std::size_t i = 0; i < c.size(); ++i)
            if (c[i].second == text) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace nettest
