#include "host/game_manager.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/app_const.h"
#include "common/data_encrypt_decrypt.h"
#include "common/loom.h"
#include "common/util.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace vantor {

namespace fs = std::filesystem;

void GameManager::Start() {
    Loom::Current();  // the main-thread queue exists before any other thread uses it
    Init();
}

std::optional<std::string> GameManager::GetSDKParam(const std::string& key) {
    auto& sdk = engine().device().sdk;
    auto it = sdk.find(key);
    if (it == sdk.end() || it->second.empty() || it->second == "{}") return std::nullopt;
    return it->second;
}

std::optional<std::string> GameManager::GetGameConfig(const std::string& key) {
    if (!AppConst::EnablePakFile || isUseLocalConf) {
        std::ifstream in(Util::DataPath() + "gameconf.json");
        if (!in) throw std::runtime_error("gameconf.json is missing from the resource directory");
        auto conf = nlohmann::json::parse(in);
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
        try {
            std::size_t used = 0;
            auto ms = std::stoull(*until, &used);
            auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
            if (used == until->size() && ms >= static_cast<std::uint64_t>(now)) {
                AppConst::VerifyMode = true;
                engine().logger().SetEnabled(false);
            }
        } catch (const std::exception&) {
            // not a number: verify mode stays off
        }
    }
    transform()->root()->sceneObject()->SetKeepOnLoad(true);
    InitExtractPanel();
    CheckExtractResource();
    engine().device().neverSleep = true;
    engine().time().targetFrameRate = AppConst::GameFrameRate;
}

void GameManager::InitExtractPanel() {
    // The panel comes with the start-up panel's component.
}

std::string GameManager::FileListName() {
    if (AppConst::EnablePakFile) return GetSDKParam("FILE_LIST_NAME").value_or("files.txt");
    return DataEncryptDecrypt::EncryptString("files.txt");
}

void GameManager::CheckExtractResource() {
    std::string dir = Util::DataPath();
    std::error_code ec;
    bool ready = false;
    if (fs::is_directory(dir, ec)) {
        if (AppConst::EnablePakFile) {
            if (fs::exists(dir + FileListName(), ec))
                for (auto& entry : fs::directory_iterator(dir, ec)) {
                    auto name = entry.path().filename().string();
                    if (name.size() >= AppConst::PakExt.size() &&
                        name.compare(name.size() - AppConst::PakExt.size(), AppConst::PakExt.size(), AppConst::PakExt) == 0) {
                        ready = true;
                        break;
                    }
                }
        } else {
            ready = fs::exists(dir + FileListName(), ec) && fs::exists(dir + "fileversion.json", ec) &&
                    fs::exists(dir + "gameconf.json", ec);
        }
    }
    if (ready || AppConst::DebugMode)
        StartFlow(OnUpdateResource());
    else
        StartFlow(OnExtractResource());
}

bool GameManager::CheckResourceComplete() {
    std::string dir = Util::DataPath();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    std::ifstream in(dir + DataEncryptDecrypt::EncryptString("files.txt"));
    if (!in) return false;
    bool any = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        any = true;
        if (!fs::exists(dir + line.substr(0, line.find('|')), ec)) return false;
    }
    return any;
}

void GameManager::RepairResources() {
    std::string dir = Util::DataPath();
    std::error_code ec;
    // Never the packaged folder itself (desktop with DebugMode keeps its resources there).
    if (fs::weakly_canonical(dir, ec) != fs::weakly_canonical(Util::AppContentPath(), ec)) fs::remove_all(dir, ec);
    StartFlow(OnExtractResource());
}

void GameManager::RepairResource2() {
    std::error_code ec;
    fs::remove(Util::DataPath() + FileListName(), ec);
}

void GameManager::StartFlow(engine::Routine r) { StartRoutine(std::move(r)); }

}  // namespace vantor
