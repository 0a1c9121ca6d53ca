#pragma once
// The game manager: the start-up and update flow, as a chain of routines on the main thread (run modes from the
// platform SDK, the resource check and extraction, the version check and update), then the resource
// initialisation and the hand-over to Lua. Its destruction closes the network client and the Lua host.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/base.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/scene_file.h"
#include "resources/version_file.h"

namespace vantor {

class UIExtractBundleRes;
struct NotiData;

/// The start-up panel's template named by app.json's "startupPanel" (a path in the application folder); empty
/// for none.
struct StartupPanelSetting : engine::Service {
    explicit StartupPanelSetting(engine::Engine&) {}
    std::string path;
};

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
    /// The panel once made.
    engine::Ref<UIExtractBundleRes> extractComp;

    GameManager();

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

    /// a.b.c as a × 1000000 + b × 1000 + c; 0 when the text has not exactly three parts; throws on a part that is
    /// not a decimal number.
    static std::int64_t ParseVersion(const std::string& version);
    /// The resource directory's "version", else the application's version.
    std::string GetLocalVersion();
    /// Queues the download of `url` into `file` on the thread manager.
    void BeginDownload(const std::string& url, const std::string& file);
    bool IsDownOK(const std::string& file) const;
    /// "12.50KB" up to 1 MiB, "1.25MB" above.
    static std::string GetFileLength(std::int64_t length);
    /// The download job's callback; on the download client's threads, it hands everything to the main thread.
    void OnThreadCompleted(const NotiData& data);
    void OnUpdateFailed(const std::string& file);
    /// The version server's query for the local resource version, at the given local time.
    std::string VersionQuery(const std::string& versionUrl, const std::string& localVersion, std::tm local);
    /// Whether the last flow stopped on a fault (an unreadable file, an unwritable directory).
    bool FlowFailed() const { return flowFailed_; }
    /// How often the resources were initialised (the flow's last step) since start.
    int ResourcesInitedCount() const { return initCount_; }
    /// Whether the flow stopped for a forced update.
    bool ForceUpdateStopped() const { return forceUpdate_; }

    /// Makes the resource directory usable (pack table or redirect table, then the bundle manifest), then hands over.
    void OnResourceInited();
    /// The hand-over: Lua starts, "Logic/Game" runs, the network starts, the scripts get versions, platform and
    /// configuration, then Game.OnInitOK.
    void OnInitialize();
    /// Removes the start-up panel (the scripts call it when their first screen is ready).
    void InitFinished();

  private:
    enum class Step { Check, Extract, Version, Init, Stop };
    engine::Routine Flow(Step first);
    engine::Routine OnExtractResource();
    engine::Routine OnUpdateResource();
    engine::Routine OnDownloadResource();
    engine::Routine LoadFinish();
    bool ResourcesReady();
    std::string FileListName();
    /// The panel from its template, unless one exists; with `launchCallback`, its launch picture starts LoadFinish.
    void MakePanel(bool launchCallback);
    void StartFlow(Step first);
    void Fail(const std::string& why);
    void Panel(const std::function<void(UIExtractBundleRes&)>& fn);
    void SendUpdateMessage(const std::string& text);

    engine::RoutineHandle flow_;
    Step next_ = Step::Stop;
    bool flowFailed_ = false;
    bool forceUpdate_ = false;
    bool reextracted_ = false;
    int initCount_ = 0;  // a local version below the application's extracts again once per start
    // Shared with the actions that the download threads queue; cleared when the manager goes.
    std::shared_ptr<GameManager*> alive_;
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
    c.Static("ParseVersion", &GameManager::ParseVersion);
    c.Method("GetLocalVersion", &GameManager::GetLocalVersion);
    c.Method("InitFinished", &GameManager::InitFinished);
}

}  // namespace vantor
