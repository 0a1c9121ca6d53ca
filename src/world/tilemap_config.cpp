#include "world/tilemap_config.h"

namespace vantor {
namespace {
// Kept as a checked handle: after the map scene goes, Instance() yields null rather than a dangling object.
engine::Ref<TilemapConfig>& Current() {
    static engine::Ref<TilemapConfig> instance;
    return instance;
}
}  // namespace

void TilemapConfig::Start() {
    Current() = engine::Ref<TilemapConfig>(this);
}
TilemapConfig* TilemapConfig::Instance() {
    return Current().Get();
}

engine::Tilemap* TilemapConfig::GetLayer(const std::string& layer) const {
    for (const auto& info : m_TilemapInfos)
        if (info && info->layer == layer) return info->tilemap.Get();
    return nullptr;
}

void TilemapConfig::AddLayer(const std::string& layer, engine::Tilemap* map) {
    auto info = std::make_shared<TilemapInfo>();
    info->layer = layer;
    info->tilemap = map;
    m_TilemapInfos.push_back(std::move(info));
}

}  // namespace vantor
