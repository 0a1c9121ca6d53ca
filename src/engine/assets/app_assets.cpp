#include "engine/assets/app_assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/assets/asset_types.h"

namespace engine {

std::string AppAssets::FullPath(const std::string& relativePath) const {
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
    std::string key = relativePath + "|" + cls.name;
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(key); it != cache_.end())
            if (auto a = it->second.lock()) return a;
    }
    auto& types = engine_.Get<AssetTypes>();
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
        asset = kind->decode(view, std::filesystem::path(relativePath).stem().string());
    } catch (const std::exception& e) {
        throw std::runtime_error(relativePath + ": " + e.what());
    }
    if (!asset || !asset->GetClass().IsA(cls))
        throw std::runtime_error(relativePath + ": not a " + std::string(cls.name));
    std::lock_guard lock(mutex_);
    cache_[key] = asset;
    return asset;
}

}  // namespace engine
