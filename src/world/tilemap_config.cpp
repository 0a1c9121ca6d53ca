#include "world/tilemap_config.h"

#include "engine/core/instance_slot.h"

namespace vantor {
// Kept as a checked handle: after the map scene goes, Instance() yields null rather than a dangling object.
using ConfigSlot = engine::InstanceSlot<TilemapConfig>;

void TilemapConfig::Start() {
    ConfigSlot::Set(engine(), this);
}
TilemapConfig* TilemapConfig::Instance() {
    return ConfigSlot::Current();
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
