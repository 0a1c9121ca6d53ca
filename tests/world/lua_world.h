#pragma once
// An engine and a Lua machine holding the script classes and the classes a test names, for tests that drive the
// world's classes from Lua. `Run` fails the test with the error the code logged.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "script/machine.h"
#include "script/register.h"

namespace test {

struct LuaWorld : ::testing::Test {
    engine::Engine engine;
    std::unique_ptr<script::Machine> m;

    /// Registers the script classes and then those of `registerClasses`, and installs them in a new machine.
    void Install(void (*registerClasses)(engine::ClassRegistry&)) {
        engine.logger().SetEcho(false);
        engine.logger().SetCapture(true);
        script::RegisterScriptClasses(engine.classes());
        registerClasses(engine.classes());
        m = std::make_unique<script::Machine>(engine);
        m->InstallClasses(engine.classes());
    }
    void TearDown() override {
        engine.Shutdown();
        m.reset();
    }
    void Run(const std::string& code) {
        bool ok = m->DoString(code);
        auto c = engine.logger().Captured();  // read after the call, so a failure shows its own error
        EXPECT_TRUE(ok) << (c.empty() ? "" : c.back().second);
    }
};

}  // namespace test
