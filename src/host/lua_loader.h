#pragma once
// The host's file loader: registers Lua bundles from loose files or from pack entries; chunk resolution is the
// binding layer's.
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "script/loader.h"

namespace vantor {

/// Opens a Lua bundle stored in a file at a byte offset (a loose bundle file, or a pack entry); null when the file
/// does not open as a bundle. Supplied by the resource floor once asset bundles exist.
using LuaBundleOpener = std::shared_ptr<script::LuaBundle> (*)(const std::string& path, std::uint64_t offset);

class LuaLoader {
  public:
    explicit LuaLoader(script::Loader& loader);
    /// Pack mode: AddBundlePak. Otherwise opens DataPath + the lower-case name, skipping AssetBundleOffset bytes.
    void AddBundle(const std::string& bundleName);
    void AddBundlePak(const std::string& bundleName);
    /// The key a Lua bundle is registered under: no "lua/", no bundle extension, lower case.
    static std::string BundleKey(const std::string& bundleName);
    static void SetOpener(LuaBundleOpener opener) { opener_ = opener; }
    script::Loader& loader() { return loader_; }

  private:
    script::Loader& loader_;
    static inline LuaBundleOpener opener_ = nullptr;
};

}  // namespace vantor
