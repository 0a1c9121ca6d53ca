#include "host/lua_loader.h"

#include <algorithm>
#include <filesystem>

#include "common/app_const.h"
#include "common/util.h"
#include "engine/core/log.h"
#include "resources/upak_manager.h"

namespace vantor {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
void EraseAll(std::string& s, const std::string& what) {
    if (what.empty()) return;
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what)) s.erase(p, what.size());
}
}  // namespace

/// The engine's asset-bundle file extension.
constexpr const char* kBundleExtension = ".bundle";

LuaLoader::LuaLoader(script::Loader& loader) : loader_(loader) {
    loader_.SetBundleMode(AppConst::LuaBundleMode);
}

std::string LuaLoader::BundleKey(const std::string& bundleName) {
    std::string key = Lower(bundleName);
    EraseAll(key, "lua/");
    EraseAll(key, kBundleExtension);
    return key;
}

void LuaLoader::AddBundle(const std::string& bundleName) {
    if (AppConst::EnablePakFile) {
        AddBundlePak(bundleName);
        return;
    }
    std::string path = Util::DataPath() + Lower(bundleName);
    if (!std::filesystem::exists(path) || !opener_) return;  // a missing loose bundle is skipped
    if (auto b = opener_(path, static_cast<std::uint64_t>(AppConst::AssetBundleOffset)))
        loader_.AddBundle(BundleKey(bundleName), std::move(b));
}

void LuaLoader::AddBundlePak(const std::string& bundleName) {
    std::string name = Lower(bundleName);
    auto entry = UPakManager::Instance().GetFileEntry(name);
    if (!entry) {
        engine::LogError("can not get the file entry {}", name);
        return;
    }
    if (!opener_) return;
    if (auto b = opener_(entry->fullname, static_cast<std::uint64_t>(entry->offset) + AppConst::PakOffset))
        loader_.AddBundle(BundleKey(bundleName), std::move(b));
}

}  // namespace vantor
