#pragma once
// The kinds of asset the engine can make from bytes (a file of the application folder, or an entry of an asset
// bundle). Each media module registers its kinds here; loaders ask by kind or by file extension.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

struct AssetKind {
    std::string name;  // "Texture", "AudioClip", "TextAsset", ...
    const ClassInfo* cls = nullptr;
    /// Makes the asset from its bytes; `name` is the asset's name (for messages and lookups).
    /// Throws on a broken file; the message names the fault.
    std::function<std::shared_ptr<Object>(std::span<const std::uint8_t> bytes, const std::string& name)> decode;
};

class AssetTypes : public Service {
  public:
    explicit AssetTypes(Engine&);
    void Register(AssetKind kind, std::initializer_list<const char*> extensions);
    const AssetKind* ByName(const std::string& kind) const;
    /// By file extension, with its dot, lower case (".png").
    const AssetKind* ByExtension(const std::string& ext) const;
    /// The kind that makes assets of `cls` (or of a class derived from it).
    const AssetKind* ByClass(const ClassInfo& cls) const;

  private:
    std::map<std::string, AssetKind> kinds_;
    std::map<std::string, std::string> extensions_;
};

}  // namespace engine
