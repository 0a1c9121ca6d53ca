#pragma once
// The asset loader of the scripts and the host: requests wait in one queue per bundle; the first request of a queue
// starts a routine that opens the bundle's dependencies one after another, then the bundle, and serves the queue in
// arrival order. Every served request leaves one reference on its bundle and one set of references on the bundle's
// dependencies, given back by UnloadAsset or UnloadAssetBundle; a bundle whose count reaches zero is unloaded.
// Main thread only: the bundles are read and decoded on the engine's bundle worker.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/base.h"
#include "common/service_hosts.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/core/describe.h"
#include "resources/resource_settings.h"
#include "script/function.h"

namespace vantor {

class ResourceManager : public Manager, public IResourceHost {
    VANTOR_CLASS(ResourceManager, Manager, "ResourceManager")

  public:
    using Asset = std::shared_ptr<engine::Object>;
    using AssetList = engine::AssetList;
    using HostCallback = std::function<void(const AssetList&)>;
    using HostSubCallback = std::function<void(const std::vector<AssetList>&)>;
    using HostOneCallback = std::function<void(const Asset&)>;
    /// Stands for the bundle's first asset of the requested type.
    static constexpr const char* kMainAsset = "__MAIN_ASSET__";
    /// The manifest bundle's name; never lower-cased.
    static constexpr const char* kManifestBundle = "StreamingAssets";

    struct AssetBundleInfo {
        std::shared_ptr<engine::AssetBundle> m_AssetBundle;
        std::int32_t m_ReferencedCount = 0;
    };
    struct LoadAssetRequest {
        const engine::ClassInfo* assetType = nullptr;
        std::vector<std::string> assetNames;
        script::LuaFunction luaFunc;
        HostCallback hostFunc;
        HostSubCallback hostFuncs;
        bool isDepAsset = false;
        bool sync = false;
    };

    ResourceManager() = default;
    void Awake() override;

    /// Replaces the values taken from the application constants at creation (tests, tools).
    void Configure(ResourceSettings settings);
    /// The running host's values: the run modes and offsets of AppConst, and the resource directory's address.
    static ResourceSettings HostSettings();
    const ResourceSettings& settings() const { return settings_; }

    /// Reads the bundle manifest (not in editor mode), then calls `initOK`. Never called when the manifest
    /// bundle cannot be opened.
    void Initialize(std::function<void()> initOK) override;
    void InitializeEditor(const std::function<void()>& initOK) {
        if (initOK) initOK();
    }
    /// Queues a load of `names` of `type` from a bundle. Throws std::invalid_argument for a bundle name that
    /// does not resolve; nothing is queued then.
    void LoadAsset(const engine::ClassInfo& type, const std::string& abName, std::vector<std::string> names,
                   HostCallback hostFunc, script::LuaFunction luaFunc, bool sync);
    /// The sub-asset variant: one list per name, the asset and its sub-assets.
    void LoadSubAsset(const engine::ClassInfo& type, const std::string& abName, std::vector<std::string> names,
                      HostSubCallback hostFuncs, script::LuaFunction luaFunc, bool sync);
    /// The full bundle path of a short name or path, or nothing.
    std::optional<std::string> GetRealAssetPath(const std::string& abName) const;
    /// Gives back one reference (nothing in editor mode).
    void UnloadAsset(const std::string& abName, bool thorough);
    /// Gives back one reference, whatever the editor mode.
    void UnloadAssetBundle(const std::string& abName, bool thorough);
    void UnloadEditorResource(const std::string&, bool) {}
    /// The first bundle the engine holds open whose name equals `abName` exactly.
    std::shared_ptr<engine::AssetBundle> GetLoadedAssetBundleInMemory(const std::string& abName) const;
    /// Adds each open bundle's path and count to `out`.
    void GetLoadedAssetBundles(std::map<std::string, int>& out) const;
    void ShowLoadedAssetBundles() const {}

    bool EditorMode() const { return m_bEditorMode; }
    void SetEditorMode(bool on) { m_bEditorMode = on; }
    std::string m_EditorResourceRoot = "Assets/Builds/";

    // Typed loads: each fixes the asset kind and reshapes what the callback receives.
    void LoadPrefab(const std::string& abName, const std::string& name, HostCallback func, bool sync);
    void LoadPrefab(const std::string& abName, std::vector<std::string> names, HostCallback func, bool sync);
    void LoadPrefabLua(const std::string& abName, std::vector<std::string> names, script::LuaFunction func, bool sync);
    void LoadEffect(const std::string& abName, script::LuaFunction func, bool sync);
    void LoadTexture2D(const std::string& abName, std::vector<std::string> names, HostCallback func, bool sync);
    void LoadTextAsset(const std::string& abName, std::vector<std::string> names, HostCallback func, bool sync);
    void LoadTextAssetLua(const std::string& abName, std::vector<std::string> names, script::LuaFunction func,
                          bool sync);
    void LoadTile(const std::string& abName, std::vector<std::string> names, HostCallback func, bool sync);
    void LoadTileLua(const std::string& abName, std::vector<std::string> names, script::LuaFunction func, bool sync);
    void LoadBytes(const std::string& abName, std::vector<std::string> names, script::LuaFunction func, bool sync);
    void LoadAnimation(const std::string& abName, std::vector<std::string> names, script::LuaFunction func, bool sync);
    void LoadSpriteAtlas(const std::string& abName, const HostCallback& func);
    void LoadSpriteAtlasLua(const std::string& abName, script::LuaFunction func);
    void LoadSprite(const std::string& abName, const std::string& name, const HostOneCallback& func);
    void LoadSpriteLua(const std::string& abName, const std::string& name, script::LuaFunction func, bool sync);
    void LoadSprites(const std::string& abName, std::vector<std::string> names, script::LuaFunction func, bool sync);
    void LoadAllSprite(const std::string& abName, const HostCallback& func, bool sync);
    void LoadAllSpriteLua(const std::string& abName, script::LuaFunction func, bool sync);
    void LoadAudioClip(const std::string& abName, const std::string& name, const HostOneCallback& func, bool sync);
    void LoadScene(const std::string& abName, script::LuaFunction func, bool sync);

    /// Introspection for tests and diagnostics.
    std::optional<std::int32_t> ReferenceCount(const std::string& path) const;
    bool HasPendingQueue(const std::string& path) const { return m_LoadRequests.count(path) != 0; }
    const std::vector<std::string>& AllManifest() const { return m_AllManifest; }

  private:
    // Loader core (resource_manager.cpp).
    engine::Routine OnLoadAsset(std::string path, const engine::ClassInfo* type);
    engine::Routine OnLoadSubAsset(std::string path, const engine::ClassInfo* type);
    engine::Routine OpenBundle(std::string path, const engine::ClassInfo* type, bool asDependency, bool& ok);
    engine::Routine ServeQueue(std::string path);
    bool IsOpen(const std::string& path) const;
    bool BundleAlive(const std::string& path) const;
    void AddCount(const std::string& path, int delta);
    void TakeDependencyRefs(const std::string& path, int depth = 0);
    void Release(const std::string& path, bool thorough, int depth = 0);
    std::string BundleAddress(const std::string& path) const;
    void Queue(const std::string& path, LoadAssetRequest request, bool sub);

    // Typed loads (resource_manager_loads.cpp).
    const engine::ClassInfo& KindClass(const char* kind) const;
    std::shared_ptr<engine::AssetBundle> OpenBundleOf(const std::string& abName) const;

    ResourceSettings settings_;
    std::string m_BaseDownloadingURL;
    std::vector<std::string> m_AllManifest;
    std::shared_ptr<engine::AssetBundleManifest> m_AssetBundleManifest;
    std::map<std::string, std::vector<std::string>> m_Dependencies;
    std::map<std::string, AssetBundleInfo> m_LoadedAssetBundles;
    std::map<std::string, std::list<LoadAssetRequest>> m_LoadRequests;
    bool m_bEditorMode = true;
};

template <class C>
void ResourceManager::Describe(C& c) {
    using R = ResourceManager;
    using engine::Defaults;
    c.Method("Initialize", &R::Initialize);
    c.Method("UnloadAsset", &R::UnloadAsset);
    c.Method("UnloadAssetBundle", &R::UnloadAssetBundle);
    c.Method("GetLoadedAssetBundleInMemory", &R::GetLoadedAssetBundleInMemory);
    c.Method("ShowLoadedAssetBundles", &R::ShowLoadedAssetBundles);
    c.Property("EditorMode", &R::EditorMode, &R::SetEditorMode);
    c.Field("m_EditorResourceRoot", &R::m_EditorResourceRoot).NotStored();
    c.Method("LoadPrefab", &R::LoadPrefabLua, Defaults(true));
    c.Method("LoadPrefab",
             static_cast<void (R::*)(const std::string&, const std::string&, HostCallback, bool)>(&R::LoadPrefab),
             Defaults(true));
    c.Method("LoadEffect", &R::LoadEffect, Defaults(true));
    c.Method("LoadTexture2D", &R::LoadTexture2D, Defaults(true));
    c.Method("LoadTextAsset", &R::LoadTextAssetLua, Defaults(true));
    c.Method("LoadTile", &R::LoadTileLua, Defaults(true));
    c.Method("LoadBytes", &R::LoadBytes, Defaults(true));
    c.Method("LoadAnimation", &R::LoadAnimation, Defaults(true));
    c.Method("LoadSpriteAtlas", &R::LoadSpriteAtlasLua);
    c.Method("LoadSprite", &R::LoadSpriteLua, Defaults(true));
    c.Method("LoadSprite", &R::LoadSprites, Defaults(true));
    c.Method("LoadAllSprite", &R::LoadAllSpriteLua, Defaults(true));
    c.Method("LoadAudioClip", &R::LoadAudioClip, Defaults(true));
    c.Method("LoadScene", &R::LoadScene, Defaults(true));
}

}  // namespace vantor
