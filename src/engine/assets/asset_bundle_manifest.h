#pragma once
// The manifest of a set of bundles: every bundle's path and its direct dependencies. It is an asset of its own,
// stored as JSON text ({"bundles": [{"name": "ui/main", "dependencies": ["ui/common"]}, ...]}) in the set's
// manifest bundle.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace engine {

class AssetTypes;

class AssetBundleManifest : public Object {
    VANTOR_CLASS(AssetBundleManifest, Object, "Engine.AssetBundleManifest")

  public:
    struct Bundle {
        std::string name;
        std::vector<std::string> dependencies;
    };
    AssetBundleManifest() = default;
    explicit AssetBundleManifest(std::vector<Bundle> bundles);
    /// Reads the JSON text; throws std::runtime_error naming the fault.
    static std::shared_ptr<AssetBundleManifest> Parse(std::span<const std::uint8_t> json);
    /// The JSON text of the manifest.
    std::string ToJson() const;

    /// Every bundle path, in manifest order.
    std::vector<std::string> GetAllAssetBundles() const;
    /// The bundle's direct dependencies.
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    /// Direct and indirect dependencies, each once, depth first in the order they are reached. A bundle that lies
    /// on a cycle appears in its own list.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    /// Whether the bundle or any of its dependencies lies on a dependency cycle.
    bool ReachesCycle(const std::string& bundle) const;

  private:
    std::vector<Bundle> bundles_;
    std::map<std::string, std::size_t> byName_;
};

template <class C>
void AssetBundleManifest::Describe(C& c) {
    c.Method("GetAllAssetBundles", &AssetBundleManifest::GetAllAssetBundles);
    c.Method("GetAllDependencies", &AssetBundleManifest::GetAllDependencies);
    c.Method("GetDirectDependencies", &AssetBundleManifest::GetDirectDependencies);
}

/// Registers the manifest kind ("AssetBundleManifest", extension ".manifest") with the asset kinds.
void RegisterManifestKind(AssetTypes& types);

}  // namespace engine
