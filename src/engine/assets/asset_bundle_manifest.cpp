/*
 * Keeps the list of bundles with their direct dependencies and answers questions about the graph
 * they form. Parse checks the JSON and builds the object, and ToJson writes the same shape back.
 * GetAllDependencies walks the graph through GetDirectDependencies, and ReachesCycle is built on
 * that walk. RegisterManifestKind makes Parse available as the decoder of an asset kind.
 */
#include "engine/assets/asset_bundle_manifest.h"

#include <functional>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_types.h"

namespace engine {

AssetBundleManifest::AssetBundleManifest(std::vector<Bundle> bundles) : bundles_(std::move(bundles)) {
    // byName_ stores positions in bundles_, so the order of bundles_ must not change afterwards.
    for (std::size_t i = 0; i < bundles_.size(); ++i) byName_.emplace(bundles_[i].name, i);
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::span<const std::uint8_t> json) {
    // The last argument turns exceptions off: malformed JSON gives a discarded value, which the
    // next check reports like a wrong shape.
    auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array())
        throw std::runtime_error("bundle manifest is not an object with a \"bundles\" array");
    std::vector<Bundle> bundles;
    for (auto& b : doc["bundles"]) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
            throw std::runtime_error("bundle manifest entry without a name");
        Bundle out{b["name"].get<std::string>(), {}};
        // A missing list means no dependencies. The names are not checked against the bundles of
        // the manifest.
        if (b.contains("dependencies")) {
            if (!b["dependencies"].is_array())
                throw std::runtime_error("bundle manifest: dependencies of \"" + out.name + "\" are not a list");
            for (auto& d : b["dependencies"]) {
                if (!d.is_string())
                    throw std::runtime_error("bundle manifest: a dependency of \"" + out.name + "\" is not a text");
                out.dependencies.push_back(d.get<std::string>());
            }
        }
        bundles.push_back(std::move(out));
    }
    return std::make_shared<AssetBundleManifest>(std::move(bundles));
}

std::string AssetBundleManifest::ToJson() const {
    nlohmann::json doc;
    doc["bundles"] = nlohmann::json::array();
    for (auto& b : bundles_) doc["bundles"].push_back({{"name", b.name}, {"dependencies", b.dependencies}});
    return doc.dump(1);
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (auto& b : bundles_) out.push_back(b.name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    auto it = byName_.find(bundle);
    // An unknown bundle gives an empty list, so the walk below simply ends at a name the manifest
    // does not list.
    return it == byName_.end() ? std::vector<std::string>{} : bundles_[it->second].dependencies;
}

// Lists each bundle once, in the order it is first met, going deep first: if A needs B and C, and
// both need D, the result for A is B, D, C. The start is deliberately absent from `seen`, so with
// A and B needing each other the result for A is B, A.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    std::function<void(const std::string&)> walk = [&](const std::string& b) {
        for (auto& d : GetDirectDependencies(b)) {
            if (seen.insert(d).second) {
                out.push_back(d);
                walk(d);
            }
        }
    };
    walk(bundle);
    return out;
}

// A bundle lies on a cycle when it turns up among its own dependencies. The reachable ones are
// tested as well, so X that needs A gives true if A and B need each other, though X itself is on
// no cycle.
bool AssetBundleManifest::ReachesCycle(const std::string& bundle) const {
    auto all = GetAllDependencies(bundle);
    all.push_back(bundle);
    for (auto& b : all) {
        auto deps = GetAllDependencies(b);
        for (auto& d : deps)
            if (d == b) return true;
    }
    return false;
}

void RegisterManifestKind(AssetTypes& types) {
    // Makes a repeated call do nothing, so the kind is registered once per registry.
    if (types.ByName("AssetBundleManifest")) return;
    types.Register({"AssetBundleManifest", &AssetBundleManifest::StaticClass(),
                    [](std::span<const std::uint8_t> b, const std::string&) -> std::shared_ptr<Object> {
                        return AssetBundleManifest::Parse(b);
                    }},
                   {".manifest"});
}

}  // namespace engine
