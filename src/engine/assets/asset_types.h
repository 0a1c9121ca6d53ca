#pragma once
// The kinds of asset the engine can make from bytes (a file of the application folder, or an entry of an asset
// bundle). Each media module registers its kinds here; loaders ask by kind or by file extension.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/scene/store.h"

namespace engine {

/// Makes an asset from its bytes; `name` is the asset's name (for messages and lookups). Throws on a broken file;
/// the message names the fault. A decoder of files that refer to other assets (a tile's sprite, an atlas's
/// texture) also takes `links`, which loads what the file names as {"asset": NAME}: an asset of the same bundle, or
/// a file of the application folder.
class AssetDecoder {
  public:
    using Bytes = std::span<const std::uint8_t>;
    using Linked = std::function<std::shared_ptr<Object>(Bytes bytes, const std::string& name, LoadContext& links)>;

    AssetDecoder() = default;
    /// From a decoder of either form.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, AssetDecoder>>>
    AssetDecoder(F f) {  // NOLINT: kinds are registered with a plain lambda
        if constexpr (std::is_invocable_v<F&, Bytes, const std::string&, LoadContext&>) {
            decode_ = std::move(f);
        } else {
            decode_ = [f = std::move(f)](Bytes b, const std::string& n, LoadContext&) { return f(b, n); };
        }
    }

    explicit operator bool() const { return static_cast<bool>(decode_); }
    std::shared_ptr<Object> operator()(Bytes bytes, const std::string& name, LoadContext& links) const {
        return decode_(bytes, name, links);
    }
    /// With nothing to refer to: a reference in the file is an error.
    std::shared_ptr<Object> operator()(Bytes bytes, const std::string& name) const;

  private:
    Linked decode_;
};

struct AssetKind {
    std::string name;  // "Texture", "AudioClip", "TextAsset", ...
    const ClassInfo* cls = nullptr;
    AssetDecoder decode;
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
