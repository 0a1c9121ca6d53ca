/*
 * Answers what a cell shows and how it is animated, for each of the map's tile kinds. The tile map
 * asks through the virtual methods, which write into a data object the caller supplies;
 * TileAnswers asks the same methods for the scripts and repacks the result as a plain record. The
 * settings live in the tile itself, so a setter affects every cell that shares it. The static
 * forms take any tile and leave one of another kind alone.
 */
#include "world/map_tiles.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/scene/transform.h"
#include "world/stored_record.h"

namespace vantor {

// A null tile and a tile of another kind look the same to the caller: the offset is zero, the
// scale from GetScale is one, and the setters do nothing.
template <class T>
Vector3 OffsetScaleForms<T>::GetOffset(engine::TileBase* t) {
    auto* x = Cast(t);
    return x ? x->m_Offset : Vector3(0);
}
template <class T>
void OffsetScaleForms<T>::GetOffsetValue(engine::TileBase* t, float& x, float& y, float& z) {
    Vector3 v = GetOffset(t);
    x = v.x, y = v.y, z = v.z;
}
template <class T>
Vector3 OffsetScaleForms<T>::GetScale(engine::TileBase* t) {
    auto* x = Cast(t);
    return x ? x->m_Scale : Vector3(1);
}
// The three-number form answers zeros for a tile of another kind, the scale included: scripts rely on it.
template <class T>
void OffsetScaleForms<T>::GetScaleValue(engine::TileBase* t, float& x, float& y, float& z) {
    Vector3 v = Cast(t) ? GetScale(t) : Vector3(0);
    x = v.x, y = v.y, z = v.z;
}
template <class T>
void OffsetScaleForms<T>::SetOffset(engine::TileBase* t, Vector3 v) {
    if (auto* x = Cast(t)) x->m_Offset = v;
}
template <class T>
void OffsetScaleForms<T>::SetScale(engine::TileBase* t, Vector3 v) {
    if (auto* x = Cast(t)) x->m_Scale = v;
}

// The template bodies are in this file and the header declares these two instantiations extern, so
// another tile kind that uses the forms needs its own line here.
template struct OffsetScaleForms<OffsetMultiTile>;
template struct OffsetScaleForms<AnimatedTile>;

TileDataRecord TileAnswers::TileData(engine::TileBase& t, engine::Vector3Int cell, engine::Tilemap* map) {
    // Starts from the default data, so whatever the tile leaves unset reaches the scripts as the
    // default.
    engine::TileData data;
    t.GetTileData(cell, map, data);
    TileDataRecord r;
    r.sprite = data.sprite;
    r.color = data.color;
    // glm stores a matrix column by column, so the translation lands in elements 12 to 14 of the
    // record.
    const float* m = glm::value_ptr(data.transform);
    std::copy(m, m + 16, r.transform.begin());
    r.flags = data.flags;
    r.colliderType = data.colliderType;
    return r;
}

// Overwrites all of out even when the answer is false; it then holds whatever the tile left in the
// fresh data, so callers must look at the result first.
bool TileAnswers::AnimationData(engine::TileBase& t, engine::Vector3Int cell, engine::Tilemap* map,
                                TileAnimationDataRecord& out) {
    engine::TileAnimationData data;
    bool animated = t.GetTileAnimationData(cell, map, data);
    out.animatedSprites = std::move(data.animatedSprites);
    out.animationSpeed = data.animationSpeed;
    out.animationStartTime = data.animationStartTime;
    return animated;
}

// Leaves data.color as the caller set it, unlike the other two sprite tiles here, and is the one
// that sets the lock flags.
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

void OffsetMultiTile::SetRotation(engine::TileBase* t, Vector3 v) {
    if (auto* x = Cast(t)) x->m_Rotation = v;
}
void OffsetMultiTile::SetSpriteIndexOf(engine::TileBase* t, int i) {
    // Stored without a range check; GetTileData tests the index each time it is asked.
    if (auto* x = Cast(t)) x->m_Index = i;
}

void AnimatedTile::GetTileData(engine::Vector3Int, engine::Tilemap*, engine::TileData& data) {
    data.transform = engine::TRS(m_Offset, engine::Quaternion(1, 0, 0, 0), m_Scale);
    data.color = {1, 1, 1, 1};
    data.colliderType = colliderType;
    // The last frame serves as the still picture. Without frames the sprite that came in with data
    // stays.
    if (!m_AnimatedSprites.empty()) data.sprite = m_AnimatedSprites.back();
}

bool AnimatedTile::GetTileAnimationData(engine::Vector3Int, engine::Tilemap*, engine::TileAnimationData& data) {
    if (m_AnimatedSprites.empty()) return false;
    data.animatedSprites = m_AnimatedSprites;
    auto* e = engine::Engine::Current();
    // The speed is drawn anew on each call, so cells sharing this tile can run at different
    // speeds. Equal or reversed bounds, or no current engine, give m_MinSpeed.
    data.animationSpeed =
        e && m_MaxSpeed > m_MinSpeed ? e->Get<engine::Random>().Range(m_MinSpeed, m_MaxSpeed) : m_MinSpeed;
    data.animationStartTime = m_AnimationStartTime;
    return true;
}

// Copies the chosen set into the tile's live fields, which are the ones the two questions read;
// m_Index only records the choice. An index out of range changes nothing. SetAnimatedIndex, by
// contrast, changes the number without switching frames.
void AnimatedTile::SetAnimationIndex(int index) {
    if (index < 0 || index >= static_cast<int>(m_AllAnimates.size())) return;
    const auto& set = m_AllAnimates[static_cast<std::size_t>(index)];
    m_AnimatedSprites = set.m_AnimatedSprites;
    m_AnimationStartTime = set.m_AnimationStartTime;
    m_MinSpeed = set.m_MinSpeed;
    m_MaxSpeed = set.m_MaxSpeed;
    m_Index = index;
}

// An override that is empty, or whose chain leads back to itself, shows nothing instead of recursing for ever.
void OverrideTile::GetTileData(engine::Vector3Int cell, engine::Tilemap* map, engine::TileData& data) {
    auto* shown = Shown();
    // If A shows B and B shows A, A asks B, B asks A again, and that second call finds asking_ set
    // and stops with no sprite. The other fields of data keep their values.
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

namespace engine {

void StoreValue<vantor::AnimateData>::Read(const Json& j, vantor::AnimateData& v, LoadContext& ctx) {
    vantor::stored_record::Read(j, v, ctx);
}
void StoreValue<vantor::AnimateData>::Write(const vantor::AnimateData& v, Json& j) {
    vantor::stored_record::Write(v, j);
}
void StoreValue<vantor::AnimateData>::Copy(vantor::AnimateData& d, const vantor::AnimateData& s, const CloneMap& m) {
    vantor::stored_record::Copy(d, s, m);
}

}  // namespace engine
