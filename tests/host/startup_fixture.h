#pragma once
// A packaged application, a version server on loopback and an engine that runs the start-up flow in fixed frames.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../resources/loopback_server.h"
#include "../resources/temp_folder.h"
#include "common/aes_helper.h"
#include "common/app_const.h"
#include "common/md5.h"
#include "common/util.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "host/app_facade.h"
#include "host/game_manager.h"
#include "host/register.h"
#include "host/thread_manager.h"
#include "resources/upak.h"

namespace vantor::test {

inline constexpr const char* kPakKey = "7305918264cfaebd";
inline constexpr const char* kAesKey = "a1c3e5g7b2d4f6h8";

class StartupTest : public ::testing::Test {
  protected:
    StartupTest() : root_("vantor_startup_") {}

    std::filesystem::path App() const { return root_.path() / "app"; }
    std::filesystem::path Data() const { return root_.path() / "data"; }
    /// The packaged resources of the platform in use.
    std::filesystem::path Packaged(engine::Platform p = engine::Platform::Android) const {
        return p == engine::Platform::IOS ? App() / "Raw" : App() / "StreamingAssets";
    }
    std::filesystem::path ResDir() const { return Data() / "mirt"; }

    static void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    /// A pack of (name, data) records, as the pack builder writes it.
    void WritePack(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& files,
                   std::uint32_t version = 1) {
        UPak pak;
        int i = 0;
        for (auto& [name, data] : files) {
            auto src = root_.path() / "src" / (path.filename().string() + std::to_string(i++));
            WriteFile(src, data);
            pak.AddEntry({name, version, 0, static_cast<std::int64_t>(data.size()), 0, src.string(), 0, 0});
        }
        std::filesystem::create_directories(path.parent_path());
        pak.SaveToPak(path, kPakKey);
    }

    /// The packaged application in pack mode: one base pack, the enciphered file list (a blank line included)
    /// and the game configuration naming the loopback version server.
    void Package(engine::Platform p = engine::Platform::Android, std::vector<std::string> extra = {}) {
        auto dir = Packaged(p);
        WritePack(dir / "1.tup", {{"lua/main.bytes", "print('base')"}});
        std::string list = "1.tup|" + md5file((dir / "1.tup").string()) + "\r\n\r\n";
        for (auto& name : extra) list += name + "\r\n";
        WriteFile(dir / "files.txt", AesHelper::Encrypt(list, kAesKey));
        WriteFile(dir / "gameconf.json", nlohmann::json{{"versionUrl", server.Url("/version")}, {"host", "h"}}.dump());
    }

    void StartEngine(engine::Platform p = engine::Platform::Android, std::map<std::string, std::string> sdk = {}) {
        engine::Device d;
        d.platform = p;
        d.dataPath = App().string();
        d.persistentDataPath = Data().string();
        d.appVersion = "1.0.0";
        d.sdk = std::move(sdk);
        engine_ = std::make_unique<engine::Engine>(d);
        AppConst::EditorMode = false;
        AppConst::UpdateMode = true;
        AppConst::EnablePakFile = true;
        AppConst::AesCommonKey = kAesKey;
        AppConst::PakEncryptKey = kPakKey;
        RegisterAllClasses(engine_->classes());
        engine_->scene().Create("GameManager");
        auto& f = AppFacade::Instance();
        f.AddManager<ThreadManager>(ManagerName::Thread);
        Threads()->downloadTimeout = std::chrono::milliseconds(400);
        if (panel) {
            // The panel's template: the named nodes under one root, as app.json's "startupPanel" names it.
            nlohmann::json kids = nlohmann::json::array();
            for (const char* n : {"progress", "tip", "tip2", "versionPanel", "UpdateDialog", "btnFix", "bg"})
                kids.push_back({{"name", n}});
            kids[4]["active"] = false;
            nlohmann::json doc = {
                {"objects",
                 {{{"name", "Panel"}, {"components", {{{"type", "UIExtractBundleRes"}}}}, {"children", kids}}}}};
            WriteFile(App() / "UI/ExtractPanel.json", doc.dump());
            engine_->Get<StartupPanelSetting>().path = "UI/ExtractPanel.json";
        }
        f.AddManager<GameManager>(ManagerName::Game);
    }
    void TearDown() override {
        if (engine_) engine_->Shutdown();
        engine_.reset();
    }

    GameManager* Game() { return Facade::Instance()->GetManager<GameManager>(ManagerName::Game); }
    ThreadManager* Threads() { return Facade::Instance()->GetManager<ThreadManager>(ManagerName::Thread); }

    /// Steps fixed frames until `done` or the deadline; the flow's transfers run on real threads meanwhile.
    template <class Pred>
    bool RunUntil(Pred done, std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
        auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            engine_->Frame(1.0 / 30.0);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    /// Runs the flow to its end: handed over, stopped on a fault, or stopped for a forced update.
    bool RunFlow(std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
        return RunUntil([&] { return Game() && Game()->ResourcesInitedCount() > 0; }, deadline);
    }

    std::string ResFile(const std::string& name) const { return ReadFile(ResDir() / name); }
    bool ResExists(const std::string& name) const { return std::filesystem::exists(ResDir() / name); }

    bool panel = false;
    LoopbackServer server;
    std::unique_ptr<engine::Engine> engine_;

  private:
    TempFolder root_;
};

}  // namespace vantor::test
