/*
 * Maps kind names to decoders and file extensions to kind names. The constructor registers the
 * text kind itself and lets the template, media and authored modules add theirs. A lookup by
 * extension goes on through the name table, so both give the same entry.
 */
#include "engine/assets/asset_types.h"

#include "engine/assets/authored_assets.h"
#include "engine/assets/media_assets.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/scene_file.h"

namespace engine {

namespace {

// Used when a decoder runs without a loader: every lookup gives null, and the code that asked
// decides what that means.
class NoLinks final : public LoadContext {
  public:
    SceneObject* FindObject(const std::string&) override { return nullptr; }
    std::shared_ptr<Object> LoadAsset(const std::string&, const ClassInfo&) override { return nullptr; }
};

}  // namespace

std::shared_ptr<Object> AssetDecoder::operator()(Bytes bytes, const std::string& name) const {
    NoLinks none;
    return decode_(bytes, name, none);
}

AssetTypes::AssetTypes(Engine& engine) {
    Register({"TextAsset", &TextAsset::StaticClass(),
              [](std::span<const std::uint8_t> b, const std::string& name) -> std::shared_ptr<Object> {
                  return std::make_shared<TextAsset>(name, std::vector<std::uint8_t>(b.begin(), b.end()));
              }},
             {".txt", ".bytes", ".lua", ".json", ".csv", ".xml"});
    RegisterTemplateKind(*this);
    RegisterMediaAssetKinds(*this);
    RegisterAuthoredAssetKinds(*this, engine);
}

void AssetTypes::Register(AssetKind kind, std::initializer_list<const char*> extensions) {
    // Reads the name before the kind is moved from. Registering a name or extension again replaces
    // its earlier entry.
    for (auto* e : extensions) extensions_[e] = kind.name;
    kinds_[kind.name] = std::move(kind);
}

const AssetKind* AssetTypes::ByName(const std::string& kind) const {
    auto it = kinds_.find(kind);
    return it == kinds_.end() ? nullptr : &it->second;
}

const AssetKind* AssetTypes::ByExtension(const std::string& ext) const {
    auto it = extensions_.find(ext);
    return it == extensions_.end() ? nullptr : ByName(it->second);
}

const AssetKind* AssetTypes::ByClass(const ClassInfo& cls) const {
    // Searches in order of kind name, so a base class shared by several kinds gives the
    // alphabetically first.
    for (auto& [name, k] : kinds_)
        if (k.cls && k.cls->IsA(cls)) return &k;
    return nullptr;
}

}  // namespace engine
