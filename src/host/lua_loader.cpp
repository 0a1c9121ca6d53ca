/*
 * Finds Lua bundles and registers them with the script loader. AddBundle chooses between a loose
 * file and a pack entry, and both routes end in Register with a path and a byte offset. Register
 * opens the bundle there and stores it under its BundleKey.
 */
#include "host/lua_loader.h"

#include <algorithm>
#include <filesystem>

#include "common/app_const.h"
#include "common/util.h"
#include "engine/assets/asset_bundles.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "resources/upak_manager.h"
#include "script/asset_lua_bundle.h"

namespace vantor {

namespace {
std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
void EraseAll(std::string& s, const std::string& what) {
    // An empty pattern is found at position 0 every time, so the loop would never end.
    if (what.empty()) return;
    // Searches from the start after each erase, so a match formed by joining the two sides goes
    // too: erasing "lua/" from "lulua/a/" leaves "lua/", then nothing.
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what)) s.erase(p, what.size());
}
}  // namespace

/// The engine's asset-bundle file extension.
constexpr const char* kBundleExtension = ".bundle";

LuaLoader::LuaLoader(script::Loader& loader) : loader_(loader) {
    // The mode is read once, at construction; a later change of the constant does not reach the
    // loader from here.
    loader_.SetBundleMode(AppConst::LuaBundleMode);
}

// For example, "Lua/Game.bundle" becomes "lua/game.bundle", then "game.bundle", then "game".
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
    if (!std::filesystem::exists(path)) return;  // a missing loose bundle is skipped
    Register(bundleName, path, static_cast<std::uint64_t>(AppConst::AssetBundleOffset));
}

void LuaLoader::AddBundlePak(const std::string& bundleName) {
    std::string name = Lower(bundleName);
    auto entry = UPakManager::Instance().GetFileEntry(name);
    if (!entry) {
        engine::LogError("can not get the file entry {}", name);
        return;
    }
    // Widened before the addition so that the sum is made in 64 bits. With an entry at 1000 and a
    // PakOffset of 16, say, the bundle opens at byte 1016.
    Register(bundleName, entry->fullname, static_cast<std::uint64_t>(entry->offset) + AppConst::PakOffset);
}

void LuaLoader::Register(const std::string& bundleName, const std::string& path, std::uint64_t offset) {
    auto* engine = engine::Engine::Current();
    if (!engine) return;
    try {
        auto bundle = engine->Get<engine::AssetBundles>().LoadFromFile(path, offset);
        // Not reached when LoadFromFile throws, so a bad bundle leaves no key behind. Only format
        // errors are caught; other exceptions reach the caller.
        loader_.AddBundle(BundleKey(bundleName), std::make_shared<script::AssetLuaBundle>(std::move(bundle)));
    } catch (const engine::BundleFormatError& e) {
        engine::LogError("the Lua bundle {} does not open: {}", bundleName, e.what());
    }
}

}  // namespace vantor
