#include "host/game_manager.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/aes_helper.h"
#include "common/app_const.h"
#include "common/atomic_file.h"
#include "common/data_encrypt_decrypt.h"
#include "common/loom.h"
#include "common/safe_path.h"
#include "common/util.h"
#include "engine/assets/app_assets.h"
#include "engine/assets/web_loader.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "host/java_activity.h"
#include "host/sdk_interface.h"
#include "host/ui_extract_bundle_res.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {
bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}
/// Deletes the resource directory, never when it is the packaged folder itself (desktop with DebugMode).
void RemoveResourceDirectory() {
    std::string dir = Util::DataPath();
    if (SameFolder(dir, Util::AppContentPath())) return;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
std::string TrimCr(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}
}  // namespace

GameManager::GameManager() : alive_(std::make_shared<GameManager*>(this)) {}

void GameManager::Start() {
    Loom::Current();  // the main-thread queue exists before any other thread uses it
    if (!extractResPrefab) {
        auto& path = engine().Get<StartupPanelSetting>().path;
        if (!path.empty()) {
            try {
                extractResPrefab = std::dynamic_pointer_cast<engine::Template>(
                    engine().Get<engine::AppAssets>().Load(path, engine::Template::StaticClass()));
            } catch (const std::exception& e) {
                engine::LogError("the start-up panel {} cannot be read: {}", path, e.what());
            }
        }
    }
    Init();
}

std::optional<std::string> GameManager::GetSDKParam(const std::string& key) {
    std::optional<std::string> answer;
    try {
        answer = SDKInterface::Instance()->SDKCallWithRet(key, key == "FILE_LIST_NAME" ? "" : "{}");
    } catch (const std::exception& e) {
        engine::LogWarning("the platform SDK is not reachable: {}", e.what());
    }
    if (SdkAnswerUnset(answer)) return std::nullopt;
    return answer;
}

std::optional<std::string> GameManager::GetGameConfig(const std::string& key) {
    if (!AppConst::EnablePakFile || isUseLocalConf) {
        std::ifstream in(Util::DataPath() + "gameconf.json");
        if (!in) throw std::runtime_error("gameconf.json is missing from the resource directory");
        auto conf = nlohmann::json::parse(in, nullptr, false);
        if (!conf.is_object() || !conf.contains(key)) throw std::runtime_error("gameconf.json has no \"" + key + "\"");
        auto& v = conf[key];
        return v.is_string() ? v.get<std::string>() : v.dump();
    }
    return GetSDKParam(key);
}

void GameManager::Init() {
    auto local = GetSDKParam("isUseLocalConf");
    isUseLocalConf = !local || *local == "true";

    AppConst::VerifyMode = false;
    if (auto until = GetSDKParam("verify_mode_time")) {
        std::uint64_t ms = 0;
        bool number = !until->empty() && until->find_first_not_of("0123456789") == std::string::npos;
        if (number) {
            try {
                ms = std::stoull(*until);
            } catch (const std::exception&) {
                number = false;
            }
        }
        if (!number) {
            engine::LogWarning("verify_mode_time \"{}\" is not a number; verify mode stays off", *until);
        } else if (ms >= static_cast<std::uint64_t>(Util::GetTime())) {
            AppConst::VerifyMode = true;
            engine().logger().SetEnabled(false);
        }
    }
    transform()->root()->sceneObject()->SetKeepOnLoad(true);
    InitExtractPanel();
    // Without a panel there is no launch picture to wait for; the platform splash still goes.
    if (!extractComp) StartRoutine(LoadFinish());
    CheckExtractResource();
    engine().device().neverSleep = true;
    engine().time().targetFrameRate = AppConst::GameFrameRate;
}

void GameManager::InitExtractPanel() {
    MakePanel(true);
}

void GameManager::MakePanel(bool launchCallback) {
    if (extractComp || !extractResPrefab) return;
    engine::Transform* parent = nullptr;
    if (auto* ui = engine().scene().Find("UI")) parent = ui->transform()->Find("UIForm/UIGroup_First");
    auto* obj = extractResPrefab->Instantiate(parent);
    if (!obj) return;
    obj->SetName("ExtractBundleResPanel");
    auto* panel = obj->GetComponent<UIExtractBundleRes>();
    if (!panel) panel = obj->AddComponent<UIExtractBundleRes>();
    extractComp = panel;
    panel->SetBtnFixVisible(false);
    if (!launchCallback) return;
    std::weak_ptr<GameManager*> alive = alive_;
    panel->LoadLaunchImageFinish = [alive] {
        if (auto a = alive.lock(); a && *a) (*a)->StartRoutine((*a)->LoadFinish());
    };
}

void GameManager::Panel(const std::function<void(UIExtractBundleRes&)>& fn) {
    if (auto* p = extractComp.Get()) fn(*p);
}

void GameManager::SendUpdateMessage(const std::string& text) {
    if (auto* f = facade()) f->SendMessageCommand(NotiConst::UPDATE_MESSAGE, text);
}

engine::Routine GameManager::LoadFinish() {
    Panel([](UIExtractBundleRes& p) { p.ShowBgPanel(); });
    co_await engine::EndOfFrame();
    if (engine().device().platform == engine::Platform::Android) engine().Get<JavaActivity>().HideSplash();
}

std::string GameManager::FileListName() {
    if (AppConst::EnablePakFile) return GetSDKParam("FILE_LIST_NAME").value_or("files.txt");
    return DataEncryptDecrypt::EncryptString("files.txt");
}

bool GameManager::ResourcesReady() {
    std::string dir = Util::DataPath();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    if (!AppConst::EnablePakFile) {
        return fs::exists(dir + FileListName(), ec) && fs::exists(dir + "fileversion.json", ec) &&
               fs::exists(dir + "gameconf.json", ec);
    }
    if (!fs::exists(dir + FileListName(), ec)) return false;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        auto name = entry.path().filename().string();
        if (name.ends_with(AppConst::PakExt.get())) return true;
    }
    return false;
}

void GameManager::CheckExtractResource() {
    StartFlow(Step::Check);
}

bool GameManager::CheckResourceComplete() {
    std::string dir = Util::DataPath();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    std::ifstream in(dir + DataEncryptDecrypt::EncryptString("files.txt"));
    if (!in) return false;
    bool any = false;
    for (std::string line; std::getline(in, line);) {
        line = TrimCr(line);
        if (line.empty()) continue;
        any = true;
        auto path = JoinUnder(dir, line.substr(0, line.find('|')));
        if (!path || !fs::exists(*path, ec)) return false;
    }
    return any;
}

void GameManager::RepairResources() {
    RemoveResourceDirectory();
    StartFlow(Step::Extract);
}

void GameManager::RepairResource2() {
    std::error_code ec;
    fs::remove(Util::DataPath() + FileListName(), ec);
}

void GameManager::StartFlow(Step first) {
    // One flow at a time: a repair ends the one still running.
    if (flow_) engine().StopRoutine(flow_);
    flowFailed_ = false;
    forceUpdate_ = false;
    flow_ = StartRoutine(Flow(first));
}

void GameManager::Fail(const std::string& why) {
    engine::LogError("{}", why);
    flowFailed_ = true;
    next_ = Step::Stop;
}

engine::Routine GameManager::Flow(Step first) {
    next_ = first;
    while (true) {
        switch (next_) {
            case Step::Check:
                next_ = ResourcesReady() || AppConst::DebugMode ? Step::Version : Step::Extract;
                break;
            case Step::Extract:
                co_await OnExtractResource();
                break;
            case Step::Version:
                co_await OnUpdateResource();
                break;
            case Step::Init:
                next_ = Step::Stop;
                flow_ = {};
                OnResourceInited();
                co_return;
            case Step::Stop:
                flow_ = {};
                co_return;
        }
    }
}

engine::Routine GameManager::OnExtractResource() {
    std::string dir = Util::DataPath();
    std::string source = Util::AppContentPath();
    auto& loader = engine().Get<engine::WebLoader>();
    if (SameFolder(dir, source)) {
        // The packaged folder is the resource directory (desktop with DebugMode): nothing to extract.
        next_ = Step::Version;
        co_return;
    }
    RemoveResourceDirectory();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Fail("cannot create the resource directory " + dir + ": " + ec.message());
        co_return;
    }
    std::string listName = FileListName();
    if (!AppConst::EnablePakFile || isUseLocalConf) {
        auto copying = loader.LoadToFile(source + "gameconf.json", dir + "gameconf.json");
        auto conf = co_await copying;
        // The packaged configuration is copied when there is one; a game configured otherwise ships none.
        if (!conf.ok) engine::LogWarning("no gameconf.json extracted: {}", conf.error);
    }
    auto reading = loader.Load(source + listName);
    auto listFile = co_await reading;
    if (!listFile.ok) {
        Fail("cannot read the file list " + listName + ": " + listFile.error);
        co_return;
    }
    co_await engine::NextFrame();
    // A panel made this late gets no launch-picture callback: the start hid the splash already, without a panel.
    MakePanel(false);

    std::vector<std::string> lines;
    std::string text = listFile.text;
    if (AppConst::EnablePakFile) {
        std::optional<std::string> plain;
        try {
            plain = AesHelper::Decrypt(text, AppConst::RequireAesCommonKey());
        } catch (const std::exception& e) {
            Fail("cannot decipher the file list " + listName + ": " + e.what());
            co_return;
        }
        if (!plain) {
            Fail("cannot decipher the file list " + listName);
            co_return;
        }
        text = *plain;
    }
    for (std::size_t at = 0; at <= text.size();) {
        auto end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        auto line = TrimCr(text.substr(at, end - at));
        if (!line.empty()) lines.push_back(line);
        at = end + 1;
    }
    const auto count = static_cast<std::int64_t>(lines.size());
    Panel([&](UIExtractBundleRes& p) {
        p.UpdateProgress(0, count);
        p.UpdateProgressTip("Releasing resources0%");
    });

    std::int64_t done = 0;
    std::vector<std::string> failed;
    std::deque<std::pair<std::string, engine::Future<engine::WebResult>>> inFlight;
    auto collect = [&] {
        for (auto it = inFlight.begin(); it != inFlight.end();) {
            if (!it->second.await_ready()) {
                ++it;
                continue;
            }
            auto r = it->second.await_resume();
            if (r.ok) {
                ++done;
                Panel([&](UIExtractBundleRes& p) {
                    p.UpdateProgress(done, count);
                    p.UpdateProgressTip("Releasing resources" + std::to_string(count ? done * 100 / count : 100) + "%");
                });
            } else {
                engine::LogError("cannot extract {}: {}", it->first, r.error);
                failed.push_back(it->first);
            }
            it = inFlight.erase(it);
        }
    };
    // "version" goes in once every other file is whole, so that at no moment does it name files not all there.
    auto isVersion = [](const std::string& line) {
        std::string name = line.substr(0, line.find('|'));
        return name == "version" || name == "/version";
    };
    const auto versionAt = static_cast<std::size_t>(
        std::stable_partition(lines.begin(), lines.end(), [&](const std::string& l) { return !isVersion(l); }) -
        lines.begin());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == versionAt) {
            while (!inFlight.empty()) {
                co_await engine::EndOfFrame();
                collect();
            }
            if (!failed.empty()) break;
        }
        const std::string& line = lines[i];
        std::string name = line.substr(0, line.find('|'));
        auto target = JoinUnder(dir, name.starts_with('/') ? name.substr(1) : name);
        if (!target) {
            engine::LogError("the file list names {}, which leaves the resource directory", name);
            failed.push_back(name);
            continue;
        }
        SendUpdateMessage("正在解包文件:>" + name);
        fs::create_directories(target->parent_path(), ec);
        fs::remove(*target, ec);
        inFlight.emplace_back(name, loader.LoadToFile(source + name, target->string()));
        while (inFlight.size() > 10) {
            co_await engine::EndOfFrame();
            collect();
        }
    }
    while (!inFlight.empty()) {
        co_await engine::EndOfFrame();
        collect();
    }
    if (!failed.empty()) {
        Fail("the extraction stopped: " + std::to_string(failed.size()) + " file(s) could not be extracted, first " +
             failed.front());
        co_return;
    }
    // The file list goes in last: until it is in place the directory does not count as ready.
    try {
        AtomicFile out(dir + listName);
        out.Stream().write(listFile.text.data(), static_cast<std::streamsize>(listFile.text.size()));
        out.Commit();
    } catch (const std::exception& e) {
        Fail("cannot write the file list " + listName + ": " + e.what());
        co_return;
    }
    SendUpdateMessage("解包完成!!!");
    co_await engine::Seconds(0.1);
    next_ = Step::Version;
}

}  // namespace vantor
