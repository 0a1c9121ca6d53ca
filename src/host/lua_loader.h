#pragma once
// The host's file loader: registers Lua bundles, opened as the engine's asset bundles from loose files or in place
// inside pack entries; chunk resolution is the binding layer's.
#include <cstdint>
#include <memory>
#include <string>

#include "script/loader.h"

namespace vantor {

class LuaLoader {
  public:
    explicit LuaLoader(script::Loader& loader);
    /// Pack mode: AddBundlePak. Otherwise opens DataPath + the lower-case name, skipping AssetBundleOffset bytes.
    void AddBundle(const std::string& bundleName);
    void AddBundlePak(const std::string& bundleName);
    /// The key a Lua bundle is registered under: no "lua/", no bundle extension, lower case.
    static std::string BundleKey(const std::string& bundleName);
    script::Loader& loader() { return loader_; }

  private:
    /// Opens the asset bundle at `offset` of `path` and registers it; a bundle that does not open is skipped.
    void Register(const std::string& bundleName, const std::string& path, std::uint64_t offset);

    script::Loader& loader_;
};

}  // namespace vantor
