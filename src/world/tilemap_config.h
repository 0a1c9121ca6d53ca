#pragma once
// The world-map scene's configuration: its layout grids, grid-line objects, the parents under which the scripts
// place effects, march lines and shields, and the named tile-map layers.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/store.h"
#include "engine/scene/transform.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tilemap.h"

namespace vantor {

/// One named tile-map layer of the map configuration (a shared value the scripts can make).
class TilemapInfo : public engine::Object {
    VANTOR_CLASS(TilemapInfo, engine::Object, "TilemapConfig.TilemapInfo")

  public:
    std::string layer;
    engine::Ref<engine::Tilemap> tilemap;
};

template <class C>
void TilemapInfo::Describe(C& c) {
    c.template Constructor<>();
    c.Field("layer", &TilemapInfo::layer);
    c.Field("tilemap", &TilemapInfo::tilemap);
}

}  // namespace vantor

namespace engine {
/// A layer is kept inline in the scene, {"layer": NAME, "tilemap": {"object": PATH}}, not as an asset.
template <>
struct StoreValue<std::shared_ptr<vantor::TilemapInfo>> {
    static void Read(const Json& j, std::shared_ptr<vantor::TilemapInfo>& v, LoadContext& ctx);
    static void Write(const std::shared_ptr<vantor::TilemapInfo>& v, Json& j);
    static void Copy(std::shared_ptr<vantor::TilemapInfo>& d, const std::shared_ptr<vantor::TilemapInfo>& s,
                     const CloneMap& m);
};
}  // namespace engine

namespace vantor {

class TilemapConfig : public engine::Component {
    VANTOR_CLASS(TilemapConfig, engine::Component, "TilemapConfig")

  public:
    void Start() override;
    /// The configuration that started most recently, or null. Its object may be destroyed since.
    static TilemapConfig* Instance();
    /// The tile map of the first layer of that exact name, or null.
    engine::Tilemap* GetLayer(const std::string& layer) const;

    engine::Ref<engine::Grid> m_TileBackground, m_TileMap;
    engine::Ref<engine::SceneObject> m_TileGridLine, m_TileGridLineCapital, m_TileGridLineWorld;
    engine::Ref<engine::Transform> m_GroundEffectParent, m_SoldierLinesParent, m_SoldierLinesHeroParent,
        m_ProtectShieldParent;
    std::vector<std::shared_ptr<TilemapInfo>> m_TilemapInfos;

#define VANTOR_REF_PROPERTY(T, name, field) \
    T* name() const {                       \
        return field.Get();                 \
    }                                       \
    void Set_##name(T* v) {                 \
        field = engine::Ref<T>(v);          \
    }
    VANTOR_REF_PROPERTY(engine::Grid, tileBackground, m_TileBackground)
    VANTOR_REF_PROPERTY(engine::Grid, tileMap, m_TileMap)
    VANTOR_REF_PROPERTY(engine::SceneObject, tileGridLine, m_TileGridLine)
    VANTOR_REF_PROPERTY(engine::SceneObject, tileGridLineCapital, m_TileGridLineCapital)
    VANTOR_REF_PROPERTY(engine::SceneObject, tileGridLineWorld, m_TileGridLineWorld)
    VANTOR_REF_PROPERTY(engine::Transform, groundEffectParent, m_GroundEffectParent)
    VANTOR_REF_PROPERTY(engine::Transform, soldierLinesHeroParent, m_SoldierLinesHeroParent)
#undef VANTOR_REF_PROPERTY
    engine::Transform* soldierLinesParent() const {
        return m_SoldierLinesParent.Get();
    }
    engine::Transform* protectShieldParent() const {
        return m_ProtectShieldParent.Get();
    }
    /// Copies: a layer entry is a value, so a script that changes one it read leaves the configuration as it is.
    std::vector<std::shared_ptr<TilemapInfo>> tilemapInfos() const {
        std::vector<std::shared_ptr<TilemapInfo>> out;
        out.reserve(m_TilemapInfos.size());
        for (const auto& info : m_TilemapInfos) {
            std::shared_ptr<TilemapInfo> copy;
            if (info) {
                copy = std::make_shared<TilemapInfo>();
                copy->layer = info->layer;
                copy->tilemap = info->tilemap;
            }
            out.push_back(std::move(copy));
        }
        return out;
    }
};

template <class C>
void TilemapConfig::Describe(C& c) {
    c.Field("m_TileBackground", &TilemapConfig::m_TileBackground).NotScripted();
    c.Field("m_TileMap", &TilemapConfig::m_TileMap).NotScripted();
    c.Field("m_TileGridLine", &TilemapConfig::m_TileGridLine).NotScripted();
    c.Field("m_GroundEffectParent", &TilemapConfig::m_GroundEffectParent).NotScripted();
    c.Field("m_SoldierLinesParent", &TilemapConfig::m_SoldierLinesParent).NotScripted();
    c.Field("m_SoldierLinesHeroParent", &TilemapConfig::m_SoldierLinesHeroParent).NotScripted();
    c.Field("m_ProtectShieldParent", &TilemapConfig::m_ProtectShieldParent).NotScripted();
    c.Field("m_TileGridLineCapital", &TilemapConfig::m_TileGridLineCapital).NotScripted();
    c.Field("m_TileGridLineWorld", &TilemapConfig::m_TileGridLineWorld).NotScripted();
    c.Field("m_TilemapInfos", &TilemapConfig::m_TilemapInfos).NotScripted();
    c.Static("Instance", &TilemapConfig::Instance);
    c.Method("GetLayer", &TilemapConfig::GetLayer);
    c.Property("tileBackground", &TilemapConfig::tileBackground, &TilemapConfig::Set_tileBackground);
    c.Property("tileMap", &TilemapConfig::tileMap, &TilemapConfig::Set_tileMap);
    c.Property("tileGridLine", &TilemapConfig::tileGridLine, &TilemapConfig::Set_tileGridLine);
    c.Property("tileGridLineCapital", &TilemapConfig::tileGridLineCapital, &TilemapConfig::Set_tileGridLineCapital);
    c.Property("tileGridLineWorld", &TilemapConfig::tileGridLineWorld, &TilemapConfig::Set_tileGridLineWorld);
    c.Property("groundEffectParent", &TilemapConfig::groundEffectParent, &TilemapConfig::Set_groundEffectParent);
    c.Property("soldierLinesHeroParent", &TilemapConfig::soldierLinesHeroParent,
               &TilemapConfig::Set_soldierLinesHeroParent);
    c.Property("soldierLinesParent", &TilemapConfig::soldierLinesParent);
    c.Property("protectShieldParent", &TilemapConfig::protectShieldParent);
    c.Property("tilemapInfos", &TilemapConfig::tilemapInfos);
}

}  // namespace vantor
