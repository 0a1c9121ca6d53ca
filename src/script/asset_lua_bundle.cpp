/*
 * Reads Lua chunks as text assets from an asset bundle and derives the key a bundle is registered
 * under.
 */
#include "script/asset_lua_bundle.h"

#include <algorithm>

#include "engine/assets/text_asset.h"

namespace script {
namespace {
void EraseAll(std::string& s, const std::string& what) {
    // An empty text is found at every position and erasing it changes nothing, so the loop would
    // never end.
    if (what.empty()) return;
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}
}  // namespace

std::optional<std::string> AssetLuaBundle::Read(const std::string& entry) {
    if (!bundle_ || !bundle_->loaded()) return std::nullopt;
    auto text =
        std::dynamic_pointer_cast<engine::TextAsset>(bundle_->LoadAsset(entry, engine::TextAsset::StaticClass()));
    if (!text) return std::nullopt;
    return text->text();
}

std::string LuaBundleKey(const std::string& bundleName, const std::string& extension) {
    std::string key = bundleName;
    EraseAll(key, "lua/");
    EraseAll(key, extension);
    // Lowered last, so the erasures compare the name in its given case; only A to Z change.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return key;
}

}  // namespace script
