// The typed loads: each fixes the asset kind, and reshapes the loader's result for its caller. Sprite, atlas and
// audio loads read the open bundle themselves once it is open; the loader loads nothing for sprites.
#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/assets/asset_types.h"
#include "engine/assets/text_asset.h"
#include "engine/core/engine.h"
#include "net/packet_stream.h"
#include "resources/resource_manager.h"

namespace vantor {
namespace {

// Calls a Lua function once and lets its reference go.
void CallOnce(script::LuaFunction& f, const auto& arg) {
    if (!f) return;
    f.Call(arg);
    f.Reset();
}

}  // namespace

const engine::ClassInfo& ResourceManager::KindClass(const char* kind) const {
    auto* k = engine().Get<engine::AssetTypes>().ByName(kind);
    if (!k || !k->cls) throw std::invalid_argument(std::string("ResourceManager: no asset kind \"") + kind + "\"");
    return *k->cls;
}

std::shared_ptr<engine::AssetBundle> ResourceManager::OpenBundleOf(const std::string& abName) const {
    auto path = GetRealAssetPath(abName);
    if (!path) return nullptr;
    auto it = m_LoadedAssetBundles.find(*path);
    if (it == m_LoadedAssetBundles.end() || !it->second.m_AssetBundle || !it->second.m_AssetBundle->loaded())
        return nullptr;
    return it->second.m_AssetBundle;
}

void ResourceManager::LoadPrefab(const std::string& abName, const std::string& name, HostCallback func, bool sync) {
    LoadAsset(KindClass("Prefab"), abName, {name}, std::move(func), {}, sync);
}

void ResourceManager::LoadPrefab(const std::string& abName, std::vector<std::string> names, HostCallback func,
                                 bool sync) {
    LoadAsset(KindClass("Prefab"), abName, std::move(names), std::move(func), {}, sync);
}

void ResourceManager::LoadPrefabLua(const std::string& abName, std::vector<std::string> names, script::LuaFunction func,
                                    bool sync) {
    LoadAsset(KindClass("Prefab"), abName, std::move(names), {}, std::move(func), sync);
}

void ResourceManager::LoadEffect(const std::string& abName, script::LuaFunction func, bool sync) {
    LoadAsset(KindClass("Prefab"), abName, {kMainAsset}, {}, std::move(func), sync);
}

void ResourceManager::LoadTexture2D(const std::string& abName, std::vector<std::string> names, HostCallback func,
                                    bool sync) {
    LoadAsset(KindClass("Texture"), abName, std::move(names), std::move(func), {}, sync);
}

void ResourceManager::LoadTextAsset(const std::string& abName, std::vector<std::string> names, HostCallback func,
                                    bool sync) {
    LoadAsset(engine::TextAsset::StaticClass(), abName, std::move(names), std::move(func), {}, sync);
}

void ResourceManager::LoadTextAssetLua(const std::string& abName, std::vector<std::string> names,
                                       script::LuaFunction func, bool sync) {
    auto adapter = [func](const AssetList& result) mutable {
        std::vector<std::shared_ptr<engine::TextAsset>> texts;
        for (auto& a : result) texts.push_back(std::dynamic_pointer_cast<engine::TextAsset>(a));
        CallOnce(func, texts);
    };
    LoadAsset(engine::TextAsset::StaticClass(), abName, std::move(names), adapter, {}, sync);
}

void ResourceManager::LoadTile(const std::string& abName, std::vector<std::string> names, HostCallback func,
                               bool sync) {
    LoadAsset(KindClass("Tile"), abName, std::move(names), std::move(func), {}, sync);
}

void ResourceManager::LoadTileLua(const std::string& abName, std::vector<std::string> names, script::LuaFunction func,
                                  bool sync) {
    LoadAsset(KindClass("Tile"), abName, std::move(names), {}, std::move(func), sync);
}

void ResourceManager::LoadBytes(const std::string& abName, std::vector<std::string> names, script::LuaFunction func,
                                bool sync) {
    auto adapter = [func](const AssetList& result) mutable {
        // A missing asset among several names keeps its place as an empty entry; so does one too large for a
        // stream's 32-bit size.
        AssetList streams;
        for (auto& a : result) {
            auto text = std::dynamic_pointer_cast<engine::TextAsset>(a);
            if (!text || text->bytes().size() > static_cast<std::size_t>(INT32_MAX)) {
                streams.push_back(nullptr);
            } else {
                streams.push_back(std::make_shared<Zub::PacketStream>(std::span<const std::uint8_t>(text->bytes()),
                                                                      static_cast<std::int32_t>(text->bytes().size())));
            }
        }
        CallOnce(func, streams);
    };
    LoadAsset(engine::TextAsset::StaticClass(), abName, std::move(names), adapter, {}, sync);
}

void ResourceManager::LoadAnimation(const std::string& abName, std::vector<std::string> names, script::LuaFunction func,
                                    bool sync) {
    const auto& cls = KindClass("AnimationClip");
    auto adapter = [&cls, func](const AssetList& result) mutable {
        AssetList clips;
        for (auto& a : result) clips.push_back(a && &a->GetClass() == &cls ? a : nullptr);
        CallOnce(func, clips);
    };
    LoadAsset(cls, abName, std::move(names), adapter, {}, sync);
}

void ResourceManager::LoadSpriteAtlas(const std::string& abName, const HostCallback& func) {
    const auto& cls = KindClass("SpriteAtlas");
    auto adapter = [this, &cls, abName, func](const AssetList&) {
        auto bundle = OpenBundleOf(abName);
        if (!bundle) return;
        auto atlases = bundle->LoadAllAssets(cls);
        if (!atlases.empty() && func) func(atlases);
    };
    LoadAsset(cls, abName, {}, adapter, {}, true);
}

void ResourceManager::LoadSpriteAtlasLua(const std::string& abName, script::LuaFunction func) {
    auto held = std::make_shared<script::LuaFunction>(std::move(func));
    LoadSpriteAtlas(abName, [held](const AssetList& atlases) { CallOnce(*held, atlases); });
}

void ResourceManager::LoadSprite(const std::string& abName, const std::string& name, const HostOneCallback& func) {
    const auto& cls = KindClass("Sprite");
    auto adapter = [this, &cls, abName, name, func](const AssetList&) {
        auto bundle = OpenBundleOf(abName);
        if (!bundle) return;
        for (auto& [n, sprite] : bundle->LoadAllAssetsNamed(cls)) {
            if (n == name) {
                if (func) func(sprite);
                return;
            }
        }
    };
    LoadAsset(cls, abName, {name}, adapter, {}, true);
}

void ResourceManager::LoadSpriteLua(const std::string& abName, const std::string& name, script::LuaFunction func,
                                    bool) {
    auto held = std::make_shared<script::LuaFunction>(std::move(func));
    LoadSprite(abName, name, [held](const Asset& sprite) { CallOnce(*held, sprite); });
}

void ResourceManager::LoadSprites(const std::string& abName, std::vector<std::string> names, script::LuaFunction func,
                                  bool sync) {
    const auto& cls = KindClass("Sprite");
    std::set<std::string> wanted(names.begin(), names.end());
    auto adapter = [this, &cls, abName, wanted, func](const AssetList&) mutable {
        AssetList sprites;
        if (auto bundle = OpenBundleOf(abName)) {
            for (auto& [n, sprite] : bundle->LoadAllAssetsNamed(cls))
                if (wanted.count(n)) sprites.push_back(sprite);
        }
        CallOnce(func, sprites);
    };
    LoadAsset(cls, abName, {}, adapter, {}, sync);
}

void ResourceManager::LoadAllSprite(const std::string& abName, const HostCallback& func, bool sync) {
    const auto& cls = KindClass("Sprite");
    auto adapter = [this, &cls, abName, func](const AssetList&) {
        AssetList sprites;
        if (auto bundle = OpenBundleOf(abName)) sprites = bundle->LoadAllAssets(cls);
        if (func) func(sprites);
    };
    LoadAsset(cls, abName, {}, adapter, {}, sync);
}

void ResourceManager::LoadAllSpriteLua(const std::string& abName, script::LuaFunction func, bool sync) {
    auto held = std::make_shared<script::LuaFunction>(std::move(func));
    LoadAllSprite(
        abName, [held](const AssetList& sprites) { CallOnce(*held, sprites); }, sync);
}

void ResourceManager::LoadAudioClip(const std::string& abName, const std::string& name, const HostOneCallback& func,
                                    bool sync) {
    const auto& cls = KindClass("AudioClip");
    auto adapter = [this, &cls, abName, name, func](const AssetList&) {
        // Read again from the open bundle; the clip the loader delivered is not used.
        auto bundle = OpenBundleOf(abName);
        if (!bundle) return;
        if (auto clip = bundle->LoadAsset(name, cls); clip && func) func(clip);
    };
    LoadAsset(cls, abName, {name}, adapter, {}, sync);
}

void ResourceManager::LoadScene(const std::string& abName, script::LuaFunction func, bool sync) {
    auto adapter = [abName, func](const AssetList&) mutable { CallOnce(func, abName); };
    LoadAsset(engine::Object::StaticClass(), abName, {}, adapter, {}, sync);
}

}  // namespace vantor
