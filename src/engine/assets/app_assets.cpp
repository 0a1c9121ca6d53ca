/*
 * Loads files of the application folder as engine objects and shares each result while someone
 * still holds it. Load looks in a weak cache, picks an asset kind by class or by extension, reads
 * the file and hands its bytes to that kind's decoder. References met while decoding come back
 * through AppLinks into the private Load, one level deeper. The mutex guards just the cache and is
 * never held while a file is read or decoded.
 */
#include "engine/assets/app_assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/assets/asset_types.h"

namespace engine {

namespace {

// How many files deep references may lead before they count as a loop.
constexpr int kMaxLinkDepth = 16;

// What a file of the application folder refers to is another file of the folder, by its path.
class AppLinks final : public LoadContext {
  public:
    using Loader = std::function<std::shared_ptr<Object>(const std::string&, const ClassInfo&)>;
    explicit AppLinks(Loader load) : load_(std::move(load)) {}
    SceneObject* FindObject(const std::string&) override { return nullptr; }
    std::shared_ptr<Object> LoadAsset(const std::string& path, const ClassInfo& cls) override {
        return load_(path, cls);
    }

  private:
    Loader load_;
};

}  // namespace

std::string AppAssets::FullPath(const std::string& relativePath) const {
    // Any ".." in the text is refused, even inside a file name such as "a..b.txt".
    if (relativePath.find("..") != std::string::npos)
        throw std::runtime_error(relativePath + ": outside the application folder");
    return engine_.device().dataPath + "/" + relativePath;
}

std::string AppAssets::ReadText(const std::string& relativePath) const {
    std::ifstream in(FullPath(relativePath), std::ios::binary);
    if (!in) throw std::runtime_error(relativePath + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::shared_ptr<Object> AppAssets::Load(const std::string& relativePath, const ClassInfo& cls) {
    return Load(relativePath, cls, 0);
}

// The outermost file has depth 0, so a file at depth 16 still loads and one at depth 17 throws.
std::shared_ptr<Object> AppAssets::Load(const std::string& relativePath, const ClassInfo& cls, int depth) {
    if (depth > kMaxLinkDepth) {
        throw std::runtime_error(relativePath + ": references lead more than " + std::to_string(kMaxLinkDepth) +
                                 " files deep (a loop?)");
    }
    // The class is part of the key, so one file asked for as two classes takes two cache entries.
    std::string key = relativePath + "|" + cls.name;
    {
        // The lock ends with this block because decoding can re-enter Load on the same thread, and
        // std::mutex must not be locked twice by one thread.
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(key); it != cache_.end())
            if (auto a = it->second.lock()) return a;
    }
    auto& types = engine_.Get<AssetTypes>();
    // Object as the wanted class says nothing about the kind, so the extension decides then.
    const AssetKind* kind = &cls == &Object::StaticClass() ? nullptr : types.ByClass(cls);
    if (!kind) {
        std::string ext = std::filesystem::path(relativePath).extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        kind = types.ByExtension(ext);
    }
    if (!kind) throw std::runtime_error(relativePath + ": no asset kind reads this file");
    std::string bytes = ReadText(relativePath);
    std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::shared_ptr<Object> asset;
    try {
        AppLinks links([this, depth](const std::string& path, const ClassInfo& c) { return Load(path, c, depth + 1); });
        asset = kind->decode(view, std::filesystem::path(relativePath).stem().string(), links);
    } catch (const std::exception& e) {
        // Each level puts its own path in front, so a failing reference can read "a.json: b.json:
        // cannot be read".
        throw std::runtime_error(relativePath + ": " + e.what());
    }
    // A kind found by extension was chosen without regard to cls, so the decoded object has to be
    // checked here.
    if (!asset || !asset->GetClass().IsA(cls))
        throw std::runtime_error(relativePath + ": not a " + std::string(cls.name));
    std::lock_guard lock(mutex_);
    cache_[key] = asset;
    return asset;
}

}  // namespace engine
