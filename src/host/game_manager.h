#pragma once
// The game manager: the start-up and update flow, as a chain of routines on the main thread (run modes from the
// platform SDK, the resource check and extraction, the version check and update), then the resource
// initialisation and the hand-over to Lua. Its destruction closes the network client and the Lua host.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/base.h"
#include "engine/core/routine.h"
#include "engine/scene/scene_file.h"
#include "resources/version_file.h"

namespace vantor {

class GameManager : public Manager {
    VANTOR_CLASS(GameManager, Manager, "GameManager")

public:
    std::vector<std::string> downloadFiles;
    std::map<std::string, VersionFile> needDownloadFiles;
    std::string updateUrl;
    std::string latestVersion;
    std::string latestFileVersionContent;
    std::int64_t totalDownloadLength = 0;
    std::int64_t currentDownloadLength = 0;
    std::string downloadNewAppUrl;
    std::string downloadTip;
    bool isVerify = false;
    bool isUseLocalConf = true;
    /// The start-up panel's template; no panel is made without one.
    std::shared_ptr<engine::Template> extractResPrefab;

    void Start() override;
    void OnDestroy() override;

    void Init();
    /// A platform SDK parameter: null, "" and "{}" mean not set (nullopt).
    std::optional<std::string> GetSDKParam(const std::string& key);
    /// A member of the game configuration: "gameconf.json" in loose-file mode or with the local configuration,
    /// else the SDK parameter. Throws when the file or member is missing.
    std::optional<std::string> GetGameConfig(const std::string& key);
    std::string GetPlatform() const { return "Android"; }
    void InitExtractPanel();
    void CheckExtractResource();
    bool CheckResourceComplete();
    void RepairResources();
    void RepairResource2();

    /// Makes the resource directory usable (pack table or redirect table, then the bundle manifest), then hands over.
    void OnResourceInited();
    /// The hand-over: Lua starts, "Logic/Game" runs, the network starts, the scripts get versions, platform and
    /// configuration, then Game.OnInitOK.
    void OnInitialize();
    /// Removes the start-up panel (the scripts call it when their first screen is ready).
    void InitFinished();

private:
    engine::Routine OnExtractResource();
    engine::Routine OnUpdateResource();
    std::string FileListName();
    void StartFlow(engine::Routine r);
};

template <class C>
void GameManager::Describe(C& c) {
    c.Field("extractResPrefab", &GameManager::extractResPrefab);
    c.Method("InitExtractPanel", &GameManager::InitExtractPanel);
    c.Method("CheckExtractResource", &GameManager::CheckExtractResource);
    c.Method("CheckResourceComplete", &GameManager::CheckResourceComplete);
    c.Method("RepairResources", &GameManager::RepairResources);
    c.Method("RepairResource2", &GameManager::RepairResource2);
    c.Method("GetGameConfig", &GameManager::GetGameConfig);
    c.Method("GetSDKParam", &GameManager::GetSDKParam);
    c.Method("GetPlatform", &GameManager::GetPlatform);
    c.Method("OnResourceInited", &GameManager::OnResourceInited);
    c.Method("InitFinished", &GameManager::InitFinished);
}

}  // namespace vantor
