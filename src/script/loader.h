#pragma once
// The file loader: chunk names resolve against search paths, and against named Lua bundles when the bundle flag is
// on. One rule maps a chunk name to its bundle and entry, shared with the tool that writes the bundles.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace script {

/// A Lua bundle: named entries of script text.
class LuaBundle {
  public:
    virtual ~LuaBundle() = default;
    virtual std::optional<std::string> Read(const std::string& entry) = 0;
};

/// Where a chunk lives inside the Lua bundles: "Logic/Game" is entry "game.lua" of bundle "lua_logic";
/// "Main.lua" is entry "main.lua" of bundle "lua". Names are lower case; dots in a module name are folders.
struct BundleAddress {
    std::string bundle;
    std::string entry;
};
BundleAddress BundleAddressOf(const std::string& chunkName);
/// "Logic.Game", "Logic/Game" and "Logic/Game.lua" all become "Logic/Game.lua".
std::string NormalizeChunkName(const std::string& name);

class Loader {
  public:
    /// Search paths must be absolute; a relative one is refused with an error.
    void AddSearchPath(const std::string& path);

    bool bundleMode() const { return bundleMode_; }
    void SetBundleMode(bool on) { bundleMode_ = on; }
    /// Registers a bundle under its key (lower case, no "lua/" and no extension).
    void AddBundle(const std::string& key, std::shared_ptr<LuaBundle> bundle);
    bool HasBundle(const std::string& key) const { return bundles_.count(key) != 0; }

    /// The text of a chunk and the name it is known by, or nullopt when no search path or bundle has it.
    /// With the bundle flag on, bundles are asked first.
    std::optional<std::pair<std::string, std::string>> Read(const std::string& name) const;

  private:
    std::vector<std::string> paths_;
    std::map<std::string, std::shared_ptr<LuaBundle>> bundles_;
    bool bundleMode_ = false;
};

}  // namespace script
