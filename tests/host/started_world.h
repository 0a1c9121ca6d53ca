#pragma once
// An engine started the way the player starts one, on a folder of the test's own scripts: Main has started the
// managers and the game manager has handed over to Lua.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/app_const.h"
#include "common/facade.h"
#include "engine/core/engine.h"
#include "engine/input/event_system.h"
#include "engine/scene/scene.h"
#include "host/entry.h"
#include "host/lua_manager.h"
#include "host/register.h"

namespace vantor::test {

class StartedWorld : public ::testing::Test {
  protected:
    /// The text of Main.lua.
    virtual std::string MainScript() const { return "function Main() end\n"; }

    void SetUp() override {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Vantor/Lua/Logic");
        std::filesystem::create_directories(root / "StreamingAssets");
        std::ofstream(root / "Vantor/Lua/Main.lua") << MainScript();
        std::ofstream(root / "Vantor/Lua/Logic/Game.lua") << "";
        engine::Device d;
        d.platform = engine::Platform::Desktop;
        d.dataPath = root.string();
        d.persistentDataPath = (root / "data").string();
        e = std::make_unique<engine::Engine>(d);
        e->logger().SetEcho(false);
        RegisterAllClasses(e->classes());
        engine::EventSystem::Install(*e);
        e->scene().Create("GameManager")->AddComponent<Main>();
        e->Frame(1.0 / 30);  // Main starts the managers
        e->Frame(1.0 / 30);  // the game manager hands over
        ASSERT_NE(lua(), nullptr);
    }
    void TearDown() override {
        e.reset();
        std::filesystem::remove_all(root);
    }
    LuaManager* lua() { return Facade::Instance()->GetManager<LuaManager>("LuaManager"); }

    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vantor-started-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> e;
};

}  // namespace vantor::test
