#pragma once
// A Lua bundle read from an asset bundle: each chunk is a text asset named by its entry ("game.lua").
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "script/loader.h"

namespace script {

class AssetLuaBundle : public LuaBundle {
  public:
    explicit AssetLuaBundle(std::shared_ptr<engine::AssetBundle> bundle) : bundle_(std::move(bundle)) {}
    std::optional<std::string> Read(const std::string& entry) override;

  private:
    std::shared_ptr<engine::AssetBundle> bundle_;
};

/// The key a Lua bundle is registered under: its name without every "lua/" and every occurrence of the bundle
/// file extension (none by default), lower case. "lua/lua_logic" gives "lua_logic".
std::string LuaBundleKey(const std::string& bundleName, const std::string& extension = "");

}  // namespace script
