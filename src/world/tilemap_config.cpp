#include "world/tilemap_config.h"

#include "engine/core/instance_slot.h"
#include "world/stored_record.h"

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

}  // namespace vantor

namespace engine {

void StoreValue<std::shared_ptr<vantor::TilemapInfo>>::Read(const Json& j, std::shared_ptr<vantor::TilemapInfo>& v,
                                                            LoadContext& ctx) {
    v = std::make_shared<vantor::TilemapInfo>();
    vantor::stored_record::Read(j, *v, ctx);
}

void StoreValue<std::shared_ptr<vantor::TilemapInfo>>::Write(const std::shared_ptr<vantor::TilemapInfo>& v, Json& j) {
    if (v) {
        vantor::stored_record::Write(*v, j);
    } else {
        j = nullptr;
    }
}

// A clone gets layers of its own, whose tile maps are those of the cloned tree.
void StoreValue<std::shared_ptr<vantor::TilemapInfo>>::Copy(std::shared_ptr<vantor::TilemapInfo>& d,
                                                            const std::shared_ptr<vantor::TilemapInfo>& s,
                                                            const CloneMap& m) {
    if (!s) {
        d = nullptr;
        return;
    }
    d = std::make_shared<vantor::TilemapInfo>();
    vantor::stored_record::Copy(*d, *s, m);
}

}  // namespace engine
