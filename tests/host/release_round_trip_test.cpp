// The release tool's output read by the host: the real player starting from packs, and the loose-file form read by
// the Lua loader and the asset loader, with loads and reference counts driven from Lua.
#include <gtest/gtest.h>
#include "sample_copy.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/aes_helper.h"
#include "common/app_const.h"
#include "common/data_encrypt_decrypt.h"
#include "common/util.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "host/lua_loader.h"
#include "host/register.h"
#include "resources/resource_manager.h"
#include "resources/temp_folder.h"
#include "resources/upak.h"
#include "script/machine.h"
#include "support/files.h"

using namespace vantor;
namespace fs = std::filesystem;
using vantor::test::ReadFile;

namespace {

constexpr const char* kMarker = "Main: read from the release";

fs::path BinDir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

int Shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Bundles are read on the engine's worker: frames run until the condition holds or five seconds have passed.
template <class F>
void StepUntil(engine::Engine& engine, F done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
        engine.Frame(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A copy of the sample that starts from its released resources: no debug folders, scripts from Lua bundles, the
// manifest read. Main.lua says where it was read from, and one asset bundle holds two texts.
class Release : public ::testing::Test {
  protected:
    void SetUp() override {
        app = tmp.path() / "app";
        data = tmp.path() / "data";
        CopySample(app);
        Write(app / "Scenes/Start.json", R"({ "objects": [ { "name": "GameManager", "components": [
            { "type": "Main", "m_bEditorMode": false, "m_bDebugMode": false, "m_bUpdateMode": false,
              "m_bLuaBundleMode": true } ] } ] })");
        auto main = ReadFile(app / "Vantor/Lua/Main.lua");
        main.replace(main.find("Main: the scripts are running"), 29, kMarker);
        Write(app / "Vantor/Lua/Main.lua", main);
        // The player stops once the hand-over is done, however long the bundles took to read.
        auto game = ReadFile(app / "Vantor/Lua/Logic/Game.lua");
        const std::string initOK = "print(\"Game.OnInitOK\")";
        game.replace(game.find(initOK), initOK.size(), initOK + " Engine.Quit(0)");
        Write(app / "Vantor/Lua/Logic/Game.lua", game);
        Write(app / "Assets/UI/Main/Greeting.txt", "hello");
        Write(app / "Assets/UI/Main/Farewell.txt", "bye");
        Write(app / "Assets/UI/Main/Badge.prefab",
              R"({"objects": [{"name": "BadgeRoot", "children": [{"name": "Icon"}]}]})");
        Write(app / "Assets/UI/Common/Font.txt", "font");
        Write(app / "Assets/UI/Main/dependencies.json", R"(["ui/common"])");
        Write(app / "gameconf.json", R"({"versionUrl": "http://127.0.0.1:8000/version.json"})");
    }
    int Tool(const std::string& args) {
        return Shell(Quoted(BinDir() / "vantor-tool") + " release " + Quoted(app) + " " + args + " 2>" +
                     Quoted(tmp.path() / "tool.err"));
    }
    vantor::test::TempFolder tmp{"vantor_release_"};
    fs::path app, data;
};

TEST_F(Release, ThePlayerStartsFromTheExtractedPacks) {
    ASSERT_EQ(Tool("--version 1.2.3"), 0) << ReadFile(tmp.path() / "tool.err");
    auto packaged = app / "StreamingAssets";
    auto pack = UPak::CreateFromFile(packaged / "1002003.tup");
    std::vector<std::string> names;
    for (auto& e : pack.GetAllEntries()) {
        names.push_back(e.filename);
        EXPECT_EQ(e.version, 1002003u) << e.filename;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"StreamingAssets", "lua/lua", "lua/lua_logic", "sounds", "ui/common",
                                               "ui/main"}));

    // The file list is enciphered with the common key; copying what it names is the start-up's extraction.
    auto settings = nlohmann::json::parse(ReadFile(app / "app.json"))["settings"];
    auto list = AesHelper::Decrypt(ReadFile(packaged / "files.txt"), settings["AesCommonKey"].get<std::string>());
    ASSERT_TRUE(list);
    auto resources = data / "mirt";
    fs::create_directories(resources);
    std::size_t lines = 0;
    for (std::size_t at = 0; at < list->size(); ++lines) {
        auto end = list->find("\r\n", at);
        auto line = list->substr(at, end == std::string::npos ? std::string::npos : end - at);
        auto name = line.substr(0, line.find('|'));
        fs::copy_file(packaged / name, resources / name);
        at = end == std::string::npos ? list->size() : end + 2;
    }
    EXPECT_EQ(lines, 3u);
    fs::copy_file(packaged / "files.txt", resources / "files.txt");
    EXPECT_EQ(ReadFile(resources / "version"), "1.2.3");
    auto versions = nlohmann::json::parse(ReadFile(resources / "pakversion.json"))["files"];
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0]["file"], "/1002003.tup");
    EXPECT_EQ(versions[0]["version"], "1.2.3");

    auto out = tmp.path() / "player.out";
    ASSERT_EQ(Shell(Quoted(BinDir() / "vantor") + " " + Quoted(app) + " --data " + Quoted(data) +
                    " --platform desktop --headless --fixed-step --frames 10000000 >" + Quoted(out) + " 2>&1"),
              0)
        << ReadFile(out);
    auto text = ReadFile(out);
    EXPECT_NE(text.find(kMarker), std::string::npos) << text;
    EXPECT_NE(text.find("Game.SetGameVersion\t1.0.0\t1.2.3"), std::string::npos) << text;
    EXPECT_NE(text.find("Game.OnInitOK"), std::string::npos) << text;
}

// Loose files as the host reads them once extracted: the scrambled file list names the Lua bundles, each behind the
// entry component's prefix, and the asset loader opens bundles by their paths under the resource directory.
TEST_F(Release, LooseFilesServeTheLuaLoaderAndCountedLoadsFromLua) {
    ASSERT_EQ(Tool("--version 1.0.0 --loose"), 0) << ReadFile(tmp.path() / "tool.err");
    engine::Device device;
    device.platform = engine::Platform::Desktop;
    device.dataPath = app.string();
    device.persistentDataPath = data.string();
    engine::Engine engine(device);
    engine.logger().SetEcho(false);
    AppConst::EnablePakFile = false;
    AppConst::DebugMode = false;
    AppConst::EditorMode = false;
    AppConst::ResEncryptMode = true;
    DataEncryptDecrypt::InitEncrypt(AppConst::ClientKey);
    fs::create_directories(data);
    fs::copy(app / "StreamingAssets", data / "mirt", fs::copy_options::recursive);
    auto dir = Util::DataPath();
    auto fileList = dir + DataEncryptDecrypt::EncryptString("files.txt");
    ASSERT_NE(fileList, dir + "files.txt");
    ASSERT_TRUE(fs::exists(fileList));
    EXPECT_TRUE(fs::exists(dir + "fileversion.json"));
    EXPECT_TRUE(fs::exists(dir + "gameconf.json"));
    auto versions = nlohmann::json::parse(ReadFile(dir + "fileversion.json"))["files"];
    for (auto& r : versions) EXPECT_EQ(r["file"].get<std::string>().front(), '/');

    script::Loader scripts;
    LuaLoader loader(scripts);
    scripts.SetBundleMode(true);
    std::ifstream in(fileList);
    for (std::string line; std::getline(in, line);) {
        auto first = line.substr(0, line.find('|'));
        if (first.rfind("lua/", 0) == 0 && first.find('.') == std::string::npos) loader.AddBundle(first);
    }
    EXPECT_TRUE(scripts.HasBundle("lua"));
    EXPECT_TRUE(scripts.HasBundle("lua_logic"));
    auto main = scripts.Read("Main.lua");
    ASSERT_TRUE(main);
    EXPECT_NE(main->first.find(kMarker), std::string::npos);
    EXPECT_TRUE(scripts.Read("Logic.Game"));

    RegisterAllClasses(engine.classes());
    auto* rm = engine.scene().Create("GameManager")->AddComponent<ResourceManager>();
    bool ready = false;
    rm->Initialize([&] { ready = true; });
    StepUntil(engine, [&] { return ready; });
    ASSERT_TRUE(ready);
    EXPECT_EQ(rm->AllManifest(), (std::vector<std::string>{"sounds", "ui/common", "ui/main"}));

    script::Machine m(engine);
    m.InstallClasses(engine.classes());
    ASSERT_TRUE(m.DoString(R"(
        texts = {}
        function load(rm)
            for i = 1, 2 do
                rm:LoadTextAsset("main", {"Greeting", "Farewell"}, function(assets)
                    texts[#texts + 1] = assets[1].text .. "," .. assets[2].text
                end)
            end
        end
        function unload(rm) rm:UnloadAsset("ui/main", false) end
        function prefab(rm)
            rm:LoadPrefab("main", {"Badge"}, function(p)
                local o = Engine.Instantiate(p[1])
                made = o.name .. "/" .. o.transform:GetChild(0).sceneObject.name
            end)
        end)"));
    script::Value arg(static_cast<engine::Object*>(rm));
    m.CallFunction("load", std::span(&arg, 1));
    StepUntil(engine, [&] { return rm->ReferenceCount("ui/main") == 2 && !rm->HasPendingQueue("ui/main"); });
    ASSERT_TRUE(m.DoString("assert(#texts == 2 and texts[1] == 'hello,bye', tostring(texts[1]))"));
    // Two served requests: one reference each on the bundle and on its dependency.
    EXPECT_EQ(rm->ReferenceCount("ui/main"), 2);
    EXPECT_EQ(rm->ReferenceCount("ui/common"), 2);
    m.CallFunction("unload", std::span(&arg, 1));
    EXPECT_EQ(rm->ReferenceCount("ui/main"), 1);
    EXPECT_EQ(rm->ReferenceCount("ui/common"), 1);
    m.CallFunction("unload", std::span(&arg, 1));
    EXPECT_EQ(rm->ReferenceCount("ui/main"), std::nullopt);
    EXPECT_EQ(rm->ReferenceCount("ui/common"), std::nullopt);

    // A .prefab file travels as a Prefab: an object tree to instantiate.
    m.CallFunction("prefab", std::span(&arg, 1));
    StepUntil(engine, [&] { return m.DoString("if not made then error() end"); });
    ASSERT_TRUE(m.DoString("assert(made == 'BadgeRoot/Icon', tostring(made))"));
}

}  // namespace

namespace {

// Two updates served from one folder: the reply sits at the versionUrl's path, each list at UpdateUrl + version, and
// every listed file at UpdateUrl + its record's version + its name.
TEST_F(Release, UpdatesForAStaticServerInBothModes) {
    for (bool loose : {false, true}) {
        SCOPED_TRACE(loose ? "loose" : "packs");
        auto site = tmp.path() / (loose ? "site-loose" : "site-packs");
        std::string mode = loose ? " --loose" : "";
        ASSERT_EQ(Tool("--version 1.0.1 --out " + Quoted(site) + mode), 0) << ReadFile(tmp.path() / "tool.err");
        Write(app / "Assets/UI/Main/Greeting.txt", "hello again");
        ASSERT_EQ(Tool("--version 1.0.2 --out " + Quoted(site) + mode), 0) << ReadFile(tmp.path() / "tool.err");
        EXPECT_NE(Tool("--version 1.0.2 --out " + Quoted(site) + mode), 0);  // not newer than what is served

        auto reply = nlohmann::json::parse(ReadFile(site / "version.json"));
        EXPECT_EQ(reply["CurrentVersion"], "1.0.2");
        EXPECT_EQ(reply["LastForceVersion"], "0.0.0");
        EXPECT_EQ(reply["UpdateUrl"], "http://127.0.0.1:8000/");
        EXPECT_EQ(reply["Verify"], false);
        auto list = nlohmann::json::parse(ReadFile(site / "1.0.2" / (loose ? "fileversion.json" : "pakversion.json")));
        std::map<std::string, std::string> versionOf;
        for (auto& r : list["files"]) {
            auto file = r["file"].get<std::string>();
            auto version = r["version"].get<std::string>();
            ASSERT_EQ(file.front(), '/');
            auto served = site / version / file.substr(1);
            ASSERT_TRUE(fs::exists(served)) << served;
            EXPECT_EQ(Util::md5file(served.string()), r["md5"]) << file;
            versionOf[file] = version;
        }
        if (loose) {
            EXPECT_EQ(versionOf["/ui/main"], "1.0.2");    // changed
            EXPECT_EQ(versionOf["/ui/common"], "1.0.1");  // served where it already was
            EXPECT_EQ(versionOf["/lua/lua"], "1.0.1");
        } else {
            EXPECT_EQ(versionOf,
                      (std::map<std::string, std::string>{{"/1000001.npak", "1.0.1"}, {"/1000002.npak", "1.0.2"}}));
        }
        Write(app / "Assets/UI/Main/Greeting.txt", "hello");
    }
}

}  // namespace
