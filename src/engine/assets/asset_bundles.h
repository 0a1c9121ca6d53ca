#pragma once
// The engine's open asset bundles, and the worker on which bundles are opened and their assets read and decoded.
// Opening is in place: a bundle is addressed by a file (a path or a "file://" address) and the byte offset at which
// it begins. Two open bundles never share a name: opening a second one of a name fails until the first is unloaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/core/engine.h"
#include "engine/core/routine.h"

namespace engine {

class AssetBundles : public Service {
  public:
    explicit AssetBundles(Engine& engine);
    ~AssetBundles() override;

    /// Opens a bundle at once. Throws BundleFormatError naming the file and the fault (missing file, broken bundle,
    /// a name already open).
    std::shared_ptr<AssetBundle> LoadFromFile(const std::string& address, std::uint64_t offset = 0);
    /// Opens a bundle on the worker. The future holds null when the open failed; the fault is logged as an error.
    Future<std::shared_ptr<AssetBundle>> LoadFromFileAsync(const std::string& address, std::uint64_t offset = 0);
    /// Every open bundle, in the order they were opened.
    std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles() const;
    /// The open bundle of exactly that name, or null.
    std::shared_ptr<AssetBundle> Find(const std::string& name) const;
    /// An asset that one bundle refers to in another, written "bundle#asset": loaded at once from the open bundle
    /// of that name. Null when the bundle is not open or lacks the asset.
    std::shared_ptr<Object> ResolveReference(const std::string& reference, const ClassInfo& cls) const;

  private:
    std::shared_ptr<detail::BundleShared> shared_;
};

/// The path behind a bundle address: "file://" is dropped.
std::string BundleFilePath(const std::string& address);

}  // namespace engine
