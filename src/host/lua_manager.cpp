/*
 * Runs the Lua machine from creation to shutdown. Awake builds the machine and its loader,
 * InitStart prepares the loader and runs the scripts, and Close takes it all down. Between these,
 * calls from the host go to the machine only while one exists, so they do nothing before Awake or
 * after Close.
 */
#include "host/lua_manager.h"

#include <fstream>

#include "common/app_const.h"
#include "common/data_encrypt_decrypt.h"
#include "common/util.h"
#include "engine/scene/scene.h"
#include "resources/upak_manager.h"

namespace vantor {

LuaManager::LuaManager() = default;
LuaManager::~LuaManager() = default;

void LuaManager::Awake() {
    lua_ = std::make_unique<script::Machine>(engine());
    lua_->SetDebugLog(false);
    // Keeps a reference to the machine's own loader, so the machine must be made first.
    loader_ = std::make_unique<LuaLoader>(lua_->loader());
    lua_->OpenNativeLibraries();
    // Drops whatever opening the libraries left on the Lua stack, so the installs below start from
    // an empty one.
    lua_settop(lua_->state(), 0);
    lua_->InstallClasses(engine().classes());
    lua_->InstallRoutines(this);
}

void LuaManager::RegisterLuaBundles() {
    std::vector<std::string> lines;
    if (AppConst::EnablePakFile) {
        lines = UPakManager::Instance().GetLuaFiles();
    } else {
        std::ifstream in(Util::DataPath() + DataEncryptDecrypt::EncryptString("files.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    for (auto& line : lines) {
        // Keeps the part before the first '|': "lua/game|abc|12" gives "lua/game". A line without
        // '|' is kept whole, because substr accepts npos as a length.
        std::string first = line.substr(0, line.find('|'));
        // Takes only names that start with "lua/" and have no dot: "lua/game" is registered,
        // "lua/main.lua" is skipped.
        if (first.rfind("lua/", 0) == 0 && first.find('.') == std::string::npos) loader_->AddBundle(first);
    }
}

void LuaManager::InitStart() {
    if (!lua_) return;
    // A second hand-over runs the scripts again; the search paths and the frame driver stay single.
    auto& loader = lua_->loader();
    if (AppConst::DebugMode) {
        loader.AddSearchPath(AppConst::FrameworkRoot() + "/Lua");
        loader.AddSearchPath(AppConst::FrameworkRoot() + "/Binding/Lua");
    } else {
        loader.AddSearchPath(Util::DataPath() + "lua");
    }
    // Bundles must be registered before "Main.lua" runs, since that chunk and those it loads are
    // resolved through this loader.
    if (loader.bundleMode()) RegisterLuaBundles();
    lua_->Start();
    lua_->DoFile("Main.lua");
    // A script without a global Main is accepted.
    if (auto main = lua_->GetFunction("Main")) main.Call();
    auto* looper = sceneObject()->GetComponent<script::LuaLooper>();
    if (!looper) looper = sceneObject()->AddComponent<script::LuaLooper>();
    looper->SetMachine(lua_.get());
    loop_ = looper;
}

void LuaManager::DoFile(const std::string& filename) {
    if (lua_) lua_->DoFile(filename);
}

std::optional<std::vector<script::Value>> LuaManager::CallFunction(const std::string& funcName,
                                                                   std::span<const script::Value> args) {
    if (!lua_) return std::nullopt;
    return lua_->CallFunction(funcName, args);
}

void LuaManager::LuaGC() {
    if (lua_) lua_->FullGC();
}

void LuaManager::Close() {
    // The driver goes first because it was given a raw pointer to the machine.
    if (auto* l = loop_.Get()) engine().scene().DestroyImmediate(l);
    loop_.Reset();
    if (lua_ && lua_->running()) {
        // A script is still running on the machine (it destroyed the game manager, say): the machine closes once
        // Lua has returned, as Close called from a script does.
        std::shared_ptr<script::Machine> machine(std::move(lua_));
        // The posted function holds both objects until it has run. Moving them out leaves lua_
        // null at once, so later calls on this manager find no machine.
        std::shared_ptr<LuaLoader> loader(std::move(loader_));
        engine().Post([machine, loader] { machine->Close(); });
        return;
    }
    if (lua_) lua_->Close();
    lua_.reset();
    loader_.reset();
}

void LuaManager::CallGlobal(const char* name, std::span<const script::Value> args) {
    // Application events can arrive before Awake or after Close; they are dropped then.
    if (!lua_ || lua_->closed()) return;
    lua_->CallFunction(name, args);
}

void LuaManager::OnApplicationPause(bool paused) {
    script::Value a[] = {paused};
    CallGlobal("OnApplicationPause", a);
}
void LuaManager::OnApplicationQuit() {
    CallGlobal("OnApplicationQuit", {});
}
void LuaManager::OnApplicationFocus(bool focused) {
    script::Value a[] = {focused};
    CallGlobal("OnApplicationFocus", a);
}

void LuaManager::OnDestroy() {
    // Harmless after an earlier Close: the driver reference and the machine pointer are already
    // empty.
    Close();
}

}  // namespace vantor
