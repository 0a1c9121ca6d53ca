#include "world/map_tiles.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/scene/transform.h"

namespace vantor {
namespace {
template <class T>
Vector3 OffsetOf(engine::TileBase* t) {
    auto* x = t ? t->As<T>() : nullptr;
    return x ? x->m_Offset : Vector3(0);
}
template <class T>
Vector3 ScaleOf(engine::TileBase* t) {
    auto* x = t ? t->As<T>() : nullptr;
    return x ? x->m_Scale : Vector3(1);
}
// The three-number forms answer zeros for a tile of another kind, the scale included: scripts rely on it.
template <class T>
std::tuple<float, float, float> ScaleValueOf(engine::TileBase* t) {
    auto* x = t ? t->As<T>() : nullptr;
    return x ? std::tuple{x->m_Scale.x, x->m_Scale.y, x->m_Scale.z} : std::tuple{0.f, 0.f, 0.f};
}
template <class T>
std::tuple<float, float, float> OffsetValueOf(engine::TileBase* t) {
    Vector3 v = OffsetOf<T>(t);
    return {v.x, v.y, v.z};
}
}  // namespace

void OffsetTile::GetTileData(engine::Vector3Int, engine::Tilemap*, engine::TileData& data) {
    data.sprite = sprite_;
    data.transform = engine::TRS(m_Offset, engine::Quaternion(1, 0, 0, 0), m_Scale);
    data.flags = engine::tile_flags::LockColor | engine::tile_flags::LockTransform;
    data.colliderType = engine::tile_collider::Sprite;
}

void OffsetMultiTile::GetTileData(engine::Vector3Int, engine::Tilemap*, engine::TileData& data) {
    // An index outside the sprites shows nothing.
    data.sprite = m_Index >= 0 && m_Index < static_cast<int>(m_Sprites.size())
                      ? m_Sprites[static_cast<std::size_t>(m_Index)]
                      : nullptr;
    data.transform = engine::TRS(m_Offset, engine::Transform::FromEuler(m_Rotation), m_Scale);
    data.color = color;
    data.colliderType = engine::tile_collider::Sprite;
}

Vector3 OffsetMultiTile::GetOffset(engine::TileBase* t) {
    return OffsetOf<OffsetMultiTile>(t);
}
void OffsetMultiTile::GetOffsetValue(engine::TileBase* t, float& x, float& y, float& z) {
    std::tie(x, y, z) = OffsetValueOf<OffsetMultiTile>(t);
}
Vector3 OffsetMultiTile::GetScale(engine::TileBase* t) {
    return ScaleOf<OffsetMultiTile>(t);
}
void OffsetMultiTile::GetScaleValue(engine::TileBase* t, float& x, float& y, float& z) {
    std::tie(x, y, z) = ScaleValueOf<OffsetMultiTile>(t);
}
void OffsetMultiTile::SetOffset(engine::TileBase* t, Vector3 v) {
    if (auto* x = Cast(t)) x->m_Offset = v;
}
void OffsetMultiTile::SetScale(engine::TileBase* t, Vector3 v) {
    if (auto* x = Cast(t)) x->m_Scale = v;
}
void OffsetMultiTile::SetRotation(engine::TileBase* t, Vector3 v) {
    if (auto* x = Cast(t)) x->m_Rotation = v;
}
void OffsetMultiTile::SetSpriteIndexOf(engine::TileBase* t, int i) {
    if (auto* x = Cast(t)) x->m_Index = i;
}

void AnimatedTile::GetTileData(engine::Vector3Int, engine::Tilemap*, engine::TileData& data) {
    data.transform = engine::TRS(m_Offset, engine::Quaternion(1, 0, 0, 0), m_Scale);
    data.color = {1, 1, 1, 1};
    data.colliderType = colliderType;
    if (!m_AnimatedSprites.empty()) data.sprite = m_AnimatedSprites.back();
}

bool AnimatedTile::GetTileAnimationData(engine::Vector3Int, engine::Tilemap*, engine::TileAnimationData& data) {
    if (m_AnimatedSprites.empty()) return false;
    data.animatedSprites = m_AnimatedSprites;
    auto* e = engine::Engine::Current();
    data.animationSpeed =
        e && m_MaxSpeed > m_MinSpeed ? e->Get<engine::Random>().Range(m_MinSpeed, m_MaxSpeed) : m_MinSpeed;
    data.animationStartTime = m_AnimationStartTime;
    return true;
}

void AnimatedTile::SetAnimationIndex(int index) {
    if (index < 0 || index >= static_cast<int>(m_AllAnimates.size())) return;
    const auto& set = m_AllAnimates[static_cast<std::size_t>(index)];
    m_AnimatedSprites = set.m_AnimatedSprites;
    m_AnimationStartTime = set.m_AnimationStartTime;
    m_MinSpeed = set.m_MinSpeed;
    m_MaxSpeed = set.m_MaxSpeed;
    m_Index = index;
}

Vector3 AnimatedTile::GetOffset(engine::TileBase* t) {
    return OffsetOf<AnimatedTile>(t);
}
void AnimatedTile::GetOffsetValue(engine::TileBase* t, float& x, float& y, float& z) {
    std::tie(x, y, z) = OffsetValueOf<AnimatedTile>(t);
}
Vector3 AnimatedTile::GetScale(engine::TileBase* t) {
    return ScaleOf<AnimatedTile>(t);
}
void AnimatedTile::GetScaleValue(engine::TileBase* t, float& x, float& y, float& z) {
    std::tie(x, y, z) = ScaleValueOf<AnimatedTile>(t);
}
void AnimatedTile::SetOffset(engine::TileBase* t, Vector3 v) {
    if (auto* x = Cast(t)) x->m_Offset = v;
}
void AnimatedTile::SetScale(engine::TileBase* t, Vector3 v) {
    if (auto* x = Cast(t)) x->m_Scale = v;
}

// An override that is empty, or whose chain leads back to itself, shows nothing instead of recursing for ever.
void OverrideTile::GetTileData(engine::Vector3Int cell, engine::Tilemap* map, engine::TileData& data) {
    auto* shown = Shown();
    if (!shown || asking_) {
        data.sprite = nullptr;
        return;
    }
    asking_ = true;
    shown->GetTileData(cell, map, data);
    asking_ = false;
}

bool OverrideTile::GetTileAnimationData(engine::Vector3Int cell, engine::Tilemap* map,
                                        engine::TileAnimationData& data) {
    auto* shown = Shown();
    if (!shown || asking_) return false;
    asking_ = true;
    bool r = shown->GetTileAnimationData(cell, map, data);
    asking_ = false;
    return r;
}

}  // namespace vantor
