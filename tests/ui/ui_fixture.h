/*
 * Gives each interface test its own engine, with a Lua manager that runs no script. SetUp
 * registers the recorder under "LuaManager", so a call made through that manager lands in its list
 * and then in an optional hook. Tests build their objects with the Make helpers and read the
 * captured log through Logged.
 */
#pragma once
// A small world for interface tests: an engine, a facade with a stand-in Lua manager that records its calls,
// and helpers for rectangles and canvases.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/facade.h"
#include "common/lua_host.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace uitest {

/// Records every Lua call as "function arg1 arg2 ..." (strings and numbers only; objects as their name).
class FakeLua : public engine::Component, public vantor::ILuaHost {
    VANTOR_CLASS(FakeLua, engine::Component, "Test.FakeLua")

  public:
    std::vector<std::string> calls;
    // Optional hook, run with the bare function name after the call is recorded, so it can already
    // find the call in the list.
    std::function<void(const std::string&)> onCall;
    std::optional<std::vector<script::Value>> CallFunction(const std::string& name,
                                                           std::span<const script::Value> args) override {
        std::string line = name;
        // Numbers are cut to whole ones, so 2.9 is recorded as "2"; a value of any other kind
        // becomes "nil".
        for (const auto& a : args) {
            line += ' ';
            if (auto* s = std::get_if<std::string>(&a.v))
                line += *s;
            else if (auto* d = std::get_if<double>(&a.v))
                line += std::to_string(static_cast<int>(*d));
            else if (std::holds_alternative<script::Value::ObjectValue>(a.v))
                line += "obj";
            else
                line += "nil";
        }
        calls.push_back(line);
        // Calling an empty std::function throws, hence the test.
        if (onCall) onCall(name);
        // An engaged optional with an empty list means the call went through and returned nothing,
        // unlike nullopt.
        return std::vector<script::Value>{};
    }
    void LuaGC() override {}
};
template <class C>
void FakeLua::Describe(C&) {}

struct UiTest : ::testing::Test {
    engine::Engine engine;
    // Not owned here: the component belongs to the GameManager object.
    FakeLua* lua = nullptr;
    // A derived fixture that overrides SetUp has to call this one first, or its engine has no
    // facade and no log capture.
    void SetUp() override {
        engine.logger().SetEcho(false);
        engine.logger().SetCapture(true);
        auto& f = vantor::Facade::Install(
            []() -> std::unique_ptr<vantor::Facade> { return std::make_unique<vantor::Facade>(); });
        auto* gm = engine.scene().Create("GameManager");
        lua = gm->AddComponent<FakeLua>();
        f.AddManager("LuaManager", lua);
    }
    engine::SceneObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return engine.scene().Create(name, parent);
    }
    engine::RectTransform* MakeRect(const std::string& name, engine::Vector2 size,
                                    engine::Transform* parent = nullptr) {
        auto* o = Make(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        return rt;
    }
    // Matches any part of a message and ignores its type.
    bool Logged(const std::string& text) {
        for (const auto& [type, t] : engine.logger().Captured())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace uitest
