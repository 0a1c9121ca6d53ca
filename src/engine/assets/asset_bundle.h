#pragma once
// An open asset bundle: its index is in memory, its data stays in the file and is read, entry by entry, when an
// asset is loaded. Loads decode through the asset-kind registry; the asynchronous ones read and decode on the
// bundle worker and deliver on the main thread. Loaded assets are shared: loading one twice while it is alive
// gives the same object.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_bundle_format.h"
#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

struct AssetKind;
namespace detail {
struct BundleShared;
class BundleFile;
}  // namespace detail

using AssetList = std::vector<std::shared_ptr<Object>>;

class AssetBundle : public Object {
    VANTOR_CLASS(AssetBundle, Object, "Engine.AssetBundle")

  public:
    AssetBundle(std::weak_ptr<detail::BundleShared> shared, std::shared_ptr<detail::BundleFile> file,
                BundleIndex index);
    ~AssetBundle() override;

    /// The name the bundle was built under (the manifest's path of it).
    const std::string& name() const { return index_.name; }
    /// The bundles that this one's assets refer to, as written at build time.
    const std::vector<std::string>& dependencies() const { return index_.dependencies; }
    const std::vector<BundleEntry>& entries() const { return index_.entries; }
    /// False once Unload ran: loads then give nothing.
    bool loaded() const { return loaded_; }
    /// Whether an entry of that name exists.
    bool Contains(const std::string& assetName) const;
    /// The names of all entries, in the bundle's order.
    std::vector<std::string> GetAllAssetNames() const;

    /// The first asset of that name whose kind makes `cls` (or a class derived from it); null when none or broken.
    std::shared_ptr<Object> LoadAsset(const std::string& assetName, const ClassInfo& cls);
    /// Every asset of the kind, in the bundle's order.
    AssetList LoadAllAssets(const ClassInfo& cls);
    /// Every asset of the kind with its entry name, in the bundle's order.
    std::vector<std::pair<std::string, std::shared_ptr<Object>>> LoadAllAssetsNamed(const ClassInfo& cls);
    /// The asset of that name followed by its sub-assets of the kind; empty when the asset is missing.
    AssetList LoadAssetWithSubAssets(const std::string& assetName, const ClassInfo& cls);

    /// The same three loads, read and decoded off the main thread; the value arrives on the main thread.
    Future<std::shared_ptr<Object>> LoadAssetAsync(const std::string& assetName, const ClassInfo& cls);
    Future<AssetList> LoadAllAssetsAsync(const ClassInfo& cls);
    Future<AssetList> LoadAssetWithSubAssetsAsync(const std::string& assetName, const ClassInfo& cls);

    /// Closes the bundle; with `unloadAllLoadedObjects` the assets loaded from it are destroyed too (their Refs
    /// turn empty), otherwise they stay alive.
    void Unload(bool unloadAllLoadedObjects);

  private:
    class Links;
    // Entries matching (name, cls), in the bundle's order; `all` ignores the name, `sub` adds sub-assets.
    std::vector<std::size_t> Select(const std::string* assetName, const ClassInfo& cls, bool subAssets,
                                    bool firstOnly) const;
    AssetList LoadEntries(const std::vector<std::size_t>& which);
    Future<AssetList> LoadEntriesAsync(const std::vector<std::size_t>& which);
    // Reads and decodes on the worker, then calls `deliver` on the main thread.
    void LoadEntriesThen(const std::vector<std::size_t>& which, std::function<void(AssetList)> deliver);
    // The bundles that "bundle#asset" references may name: those open now (taken on the main thread).
    using Others = std::vector<std::shared_ptr<AssetBundle>>;
    Others OpenBundles() const;
    // Any thread. Decode logs the fault and gives null; DecodeOrThrow passes it on to the asset that referred here.
    std::shared_ptr<Object> Decode(std::size_t entry, const Others& others);
    std::shared_ptr<Object> DecodeOrThrow(std::size_t entry, const Others& others, int depth);
    // An asset that another one refers to by name: of this bundle, or "bundle#asset" of another open one.
    std::shared_ptr<Object> LoadLinked(const std::string& reference, const ClassInfo& cls, const Others& others,
                                       int depth);

    std::weak_ptr<detail::BundleShared> shared_;
    std::shared_ptr<detail::BundleFile> file_;
    BundleIndex index_;
    // Each entry's kind, copied from the registry when the bundle opens so that the worker never reads the
    // registry; null for a kind the engine does not know.
    std::vector<std::shared_ptr<const AssetKind>> kinds_;
    bool loaded_ = true;
    std::mutex cacheMutex_;
    std::unordered_map<std::size_t, std::weak_ptr<Object>> cache_;
};

template <class C>
void AssetBundle::Describe(C& c) {
    c.Property("name", &AssetBundle::name);
    c.Method("Contains", &AssetBundle::Contains);
    c.Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames);
    c.Method("Unload", &AssetBundle::Unload);
}

}  // namespace engine
