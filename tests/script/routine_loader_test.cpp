/*
 * Drives the Lua machine through whole engine frames and checks what its routines, frame events,
 * module loader and native libraries do. Scripts record their progress with note(), which appends
 * to a global table, and Log() joins that table into one string, so a single comparison covers
 * both what ran and in which order. Time passes only through Frames(), in steps of 0.1 s.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/scene.h"
#include "script/frame_driver.h"
#include "script/machine.h"
#include "script/register.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// An empty component that owns the routines, so that a test can end them by destroying its scene
// object.
class Host : public Component {
    VANTOR_CLASS(Host, Component, "Test.RoutineHost")
};
template <class C>
void Host::Describe(C&) {}

struct Scripts : ::testing::Test {
    Engine engine;
    std::unique_ptr<script::Machine> m;
    Host* host = nullptr;
    // The classes are registered with the engine before the machine installs them, and the host
    // exists before InstallRoutines receives it. The note() helper comes last because it needs a
    // started machine.
    void SetUp() override {
        engine.logger().SetEcho(false);
        engine.logger().SetCapture(true);
        script::RegisterScriptClasses(engine.classes());
        m = std::make_unique<script::Machine>(engine);
        m->InstallClasses(engine.classes());
        host = engine.scene().Create("host")->AddComponent<Host>();
        m->OpenNativeLibraries();
        m->InstallRoutines(host);
        m->Start();
        m->DoString("log = {}; function note(s) log[#log + 1] = tostring(s) end");
    }
    // The engine shuts down while the machine is still there; only then is the machine released,
    // ahead of the engine member itself.
    void TearDown() override {
        engine.Shutdown();
        m.reset();
    }
    // The joined text travels through the global "result". It is copied into a std::string before
    // the pop, since Lua may collect the string once nothing refers to it.
    std::string Log() {
        m->DoString("result = table.concat(log, ',')");
        lua_getglobal(m->state(), "result");
        std::string s = lua_tostring(m->state(), -1);
        lua_pop(m->state(), 1);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.1);
    }
};

}  // namespace

TEST_F(Scripts, RoutinesWaitStopAndWaitForEachOther) {
    ASSERT_TRUE(m->DoString(R"(
        slow = WrapLuaCoroutine(function(tag)
            note(tag .. " start"); WaitForSeconds(0.25); note(tag .. " after seconds")
            WaitForEndOfFrame(); note(tag .. " end of frame")
        end, "slow")
        WrapLuaCoroutine(function() Yield(slow); note("after slow") end)
        stopped = WrapLuaCoroutine(function() while true do Yield() ; note("tick") end end)
    )"));
    // A routine runs at once up to its first wait, so the first note is there before any frame.
    EXPECT_EQ(Log(), "slow start");
    // Stopped before the first frame, this routine never gets past its first Yield, and no "tick"
    // may appear in the log.
    m->DoString("StopCoroutine(stopped)");
    // The wait of 0.25 s needs three frames of 0.1 s; the fourth leaves room for the end of frame
    // and for the routine that waits on slow.
    Frames(4);
    EXPECT_EQ(Log(), "slow start,slow after seconds,slow end of frame,after slow");
    EXPECT_EQ(m->luaRoutineCount(), 0u);
}

TEST_F(Scripts, RoutineErrorsAreReportedWithTheirPlace) {
    // The Yield puts the error into a later frame, where no DoString call is there to receive it.
    // It must then be counted as uncaught and logged with a traceback.
    m->DoString(R"(WrapLuaCoroutine(function() Yield(); error("inside a routine") end))");
    Frames(2);
    EXPECT_EQ(engine.uncaughtCount(), 1);
    auto c = engine.logger().Captured();
    ASSERT_FALSE(c.empty());
    EXPECT_NE(c.back().second.find("inside a routine"), std::string::npos);
    EXPECT_NE(c.back().second.find("stack traceback"), std::string::npos);
}

TEST_F(Scripts, RoutinesEndWithTheirHost) {
    // StopAllCoroutines runs in the same chunk, before a frame can resume the loop, so "tick" is
    // never noted.
    m->DoString("WrapLuaCoroutine(function() while true do Yield(); note('tick') end end); StopAllCoroutines()");
    m->DoString("WrapLuaCoroutine(function() while true do Yield(); note('tock') end end)");
    Frames(1);
    // One frame has noted one "tock". With the host gone, the two frames that follow must add
    // none.
    engine.scene().DestroyImmediate(host->sceneObject());
    Frames(2);
    EXPECT_EQ(Log(), "tock");
}

TEST_F(Scripts, FrameDriverRaisesTheScriptEvents) {
    auto* looper = engine.scene().Create("loop")->AddComponent<script::LuaLooper>();
    looper->SetMachine(m.get());
    // The fixed handler is a named global because Remove needs the same function value that Add
    // received.
    m->DoString(R"(
        Engine.Update:Add(function(dt, unscaled) note(string.format("u%.1f", dt)) end)
        Engine.LateUpdate:Add(function() note("l") end)
        function fixed(step) note("f") end
        Engine.FixedUpdate:Add(fixed)
    )");
    Frames(1);
    m->DoString("Engine.FixedUpdate:Remove(fixed)");
    Frames(1);
    // The first 0.1 s frame holds five fixed steps, then update, then late update. After the
    // removal the second frame leaves just "u0.1,l".
    EXPECT_EQ(Log(), "f,f,f,f,f,u0.1,l,u0.1,l");
}

TEST_F(Scripts, LoaderSearchesPathsAndBundles) {
    // The process id keeps test processes that run side by side out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("vantor-loader-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Logic");
    std::ofstream(dir / "Logic/Game.lua") << "return { from = 'file' }";
    m->loader().AddSearchPath(dir.string());
    EXPECT_THROW(m->loader().AddSearchPath("relative/path"), std::invalid_argument);

    struct Bundle : script::LuaBundle {
        std::optional<std::string> Read(const std::string& entry) override {
            // The loader asks for the entry in lower case, although the module is required as
            // Logic.Game.
            if (entry == "game.lua") return "return { from = 'bundle' }";
            return std::nullopt;
        }
    };
    ASSERT_TRUE(m->DoString("note(require('Logic.Game').from)"));
    m->loader().AddBundle(script::BundleAddressOf("Logic/Game").bundle, std::make_shared<Bundle>());
    // Lua's require returns the cached module while package.loaded holds it, so the entry is
    // cleared to make the loader search again. The file still wins here: adding a bundle does not
    // switch the source, SetBundleMode does.
    m->DoString("package.loaded['Logic.Game'] = nil; note(require('Logic.Game').from)");
    m->loader().SetBundleMode(true);
    m->DoString("package.loaded['Logic.Game'] = nil; note(require('Logic.Game').from)");
    EXPECT_TRUE(m->DoFile("Logic/Game"));
    EXPECT_FALSE(m->DoFile("Logic/Missing"));
    EXPECT_EQ(Log(), "file,file,bundle");
    EXPECT_EQ(script::BundleAddressOf("Main.lua").bundle, "lua");
    // The bundle name is "lua" followed by the directories in lower case, joined by underscores; a
    // file at the root gives plain "lua".
    EXPECT_EQ(script::BundleAddressOf("UI/Forms/Login").bundle, "lua_ui_forms");
    fs::remove_all(dir);
}

TEST_F(Scripts, NativeLibrariesAreOpen) {
    // cjson.safe returns nil for the broken text "{" where plain cjson would raise an error and
    // fail the chunk. bit and lpeg are used as globals, without a require.
    ASSERT_TRUE(m->DoString(R"(
        local cjson = require "cjson"
        note(cjson.encode({a = 1}))
        note(tostring(require("cjson.safe").decode("{") == nil))
        note(bit.band(0xff, 0x0f))
        note(type(lpeg.P))
        note(type(require("socket.core").gettime))
    )"));
    EXPECT_EQ(Log(), R"({"a":1},true,15,function,function)");
}
