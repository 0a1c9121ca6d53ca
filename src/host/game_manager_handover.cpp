// Resource initialisation, the hand-over to Lua, and shutdown.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/app_const.h"
#include "common/service_hosts.h"
#include "common/util.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "host/game_manager.h"
#include "host/lua_manager.h"
#include "host/ui_extract_bundle_res.h"
#include "resources/bundle_path_redirect.h"
#include "resources/pak_error.h"
#include "resources/upak_manager.h"

namespace vantor {

void GameManager::OnResourceInited() {
    ++initCount_;
    Panel([](UIExtractBundleRes& p) {
        p.UpdateProgressTip("Please wait while the resource is initialized...");
        p.UpdateProgress(100, 100);
        p.SetBtnFixVisible(false);
    });
    auto initialised = [this] {
        auto* res = facade() ? dynamic_cast<IResourceHost*>(facade()->Lookup(ManagerName::Resource)) : nullptr;
        if (!res) {
            OnInitialize();
            return;
        }
        engine::Ref<GameManager> self(this);
        res->Initialize([self] {
            if (auto* g = self.Get()) g->OnInitialize();
        });
    };
    if (AppConst::EnablePakFile) {
        auto& paks = UPakManager::Instance();
        paks.Init(Util::DataPath());
        try {
            paks.LoadAllPaks(initialised);
        } catch (const std::exception& e) {
            // A pack that cannot be read stops here: the hand-over does not happen.
            engine::LogError("the packs could not be read: {}", e.what());
        }
    } else {
        // The redirect table runs its read as a routine of this component; its result is not examined.
        BundlePathRedirect::instance().init(*this, Util::DataPath(), Util::AppContentPath(),
                                            [initialised](bool) { initialised(); });
    }
}

namespace {
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
void Call(const char* func, std::initializer_list<script::Value> args) {
    std::vector<script::Value> a(args);
    Util::CallMethod("Game", func, a);
}
}  // namespace

void GameManager::OnInitialize() {
    auto* lua = CachedManager<LuaManager>(ManagerName::Lua);
    if (!lua) {
        engine::LogError("no Lua manager to hand over to");
        return;
    }
    lua->InitStart();
    lua->DoFile("Logic/Game");
    if (auto* net = dynamic_cast<INetworkHost*>(facade()->Lookup(ManagerName::Network))) net->OnInit();

    std::string dir = Util::DataPath();
    if (auto version = ReadFile(dir + "version")) {
        Call("SetGameVersion", {engine().device().appVersion, *version});
        Call("SetVerify", {isVerify});
    }
    auto platform = engine().device().platform;
    Call("SetGamePlatform", {platform == engine::Platform::Android ? "Android"
                             : platform == engine::Platform::IOS   ? "IOS"
                                                                   : "PC"});
    if (!AppConst::EnablePakFile || isUseLocalConf) {
        if (auto conf = ReadFile(dir + "gameconf.json")) Call("SetGameConf", {*conf});
    } else {
        auto host = GetGameConfig(AppConst::VerifyMode ? "verify_host" : "host").value_or("");
        std::int32_t port = 0;
        if (auto p = GetGameConfig("port")) {
            try {
                std::size_t used = 0;
                long v = std::stol(*p, &used);
                if (used == p->size() && std::in_range<std::int32_t>(v)) port = static_cast<std::int32_t>(v);
            } catch (const std::exception&) {
                port = 0;  // a port that is not a decimal number counts as not set
            }
        }
        nlohmann::ordered_json conf;
        conf["host"] = host;
        conf["port"] = port;
        conf["versionUrl"] = GetGameConfig("versionUrl").value_or("");
        Call("SetGameConf", {conf.dump()});
    }
    Call("OnInitOK", {});
}

void GameManager::InitFinished() {
    auto* panel = extractComp.Get();
    if (!panel) return;
    if (auto* obj = panel->sceneObject()) {
        obj->SetActive(false);
        engine().scene().DestroyImmediate(obj);
    }
    extractComp = nullptr;
}

void GameManager::OnDestroy() {
    *alive_ = nullptr;
    if (auto* f = facade()) {
        if (auto* net = dynamic_cast<INetworkHost*>(f->Lookup(ManagerName::Network))) net->Unload();
        if (auto* lua = f->GetManager<LuaManager>(ManagerName::Lua)) lua->Close();
    }
}

}  // namespace vantor
