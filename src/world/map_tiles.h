#pragma once
// The map's own tile kinds. Each answers the tile map's two questions about a cell in its own way: OffsetTile
// moves and scales its sprite, OffsetMultiTile shows one of several sprites, AnimatedTile plays frames at a random
// speed and switches between animation sets, OverrideTile shows another tile. Tiles are shared by every cell
// that shows them; the map shows a change when those cells are next refreshed.
#include <array>
#include <memory>
#include <vector>

#include "engine/scene/store.h"
#include "engine/tilemap/tile.h"

namespace vantor {

using engine::Vector3;
using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

/// A tile's answer for a cell as the scripts receive it; `transform` is the matrix's 16 numbers, column by column.
struct TileDataRecord {
    std::shared_ptr<engine::Sprite> sprite;
    engine::Color color{1, 1, 1, 1};
    std::array<float, 16> transform{};
    int flags = 0, colliderType = 0;
    template <class C>
    static void Describe(C& c) {
        c.Field("sprite", &TileDataRecord::sprite);
        c.Field("color", &TileDataRecord::color);
        c.Field("transform", &TileDataRecord::transform);
        c.Field("flags", &TileDataRecord::flags);
        c.Field("colliderType", &TileDataRecord::colliderType);
    }
};

/// A tile's animation for a cell as the scripts receive it.
struct TileAnimationDataRecord {
    SpriteList animatedSprites;
    float animationSpeed = 1, animationStartTime = 0;
    template <class C>
    static void Describe(C& c) {
        c.Field("animatedSprites", &TileAnimationDataRecord::animatedSprites);
        c.Field("animationSpeed", &TileAnimationDataRecord::animationSpeed);
        c.Field("animationStartTime", &TileAnimationDataRecord::animationStartTime);
    }
};

/// The tile map's two questions about a cell, asked by the scripts: `tile:GetTileData(cell, map)` answers a
/// table, starting from what a map supplies by default; `tile:GetTileAnimationData(cell, map)` answers whether the
/// cell is animated and the animation.
struct TileAnswers {
    static TileDataRecord TileData(engine::TileBase& t, engine::Vector3Int cell, engine::Tilemap* map);
    static bool AnimationData(engine::TileBase& t, engine::Vector3Int cell, engine::Tilemap* map,
                              TileAnimationDataRecord& out);
    /// Binds `GetTileData` on the tile kind T that `c` describes.
    template <class T, class C>
    static void DescribeTileData(C& c) {
        c.Method(
            "GetTileData", +[](T& t, engine::Vector3Int cell, engine::Tilemap* map) { return TileData(t, cell, map); });
    }
};

class OffsetTile : public engine::Tile {
    VANTOR_CLASS(OffsetTile, engine::Tile, "Engine.Tilemaps.OffsetTile")

  public:
    Vector3 m_Offset{0}, m_Scale{1};
    void GetTileData(engine::Vector3Int cell, engine::Tilemap* map, engine::TileData& data) override;
};

template <class C>
void OffsetTile::Describe(C& c) {
    c.template Constructor<>();
    c.Field("m_Offset", &OffsetTile::m_Offset);
    c.Field("m_Scale", &OffsetTile::m_Scale);
    TileAnswers::DescribeTileData<OffsetTile>(c);
}

/// The forms that the scripts call on any tile and that act only on a tile of kind T: its offset and scale.
template <class T>
struct OffsetScaleForms {
    static T* Cast(engine::TileBase* t) { return t ? t->As<T>() : nullptr; }
    static Vector3 GetOffset(engine::TileBase* t);
    static void GetOffsetValue(engine::TileBase* t, float& x, float& y, float& z);
    static Vector3 GetScale(engine::TileBase* t);
    static void GetScaleValue(engine::TileBase* t, float& x, float& y, float& z);
    static void SetOffset(engine::TileBase* t, Vector3 v);
    static void SetScale(engine::TileBase* t, Vector3 v);

    /// The properties Offset and Scale, and the forms above.
    template <class C>
    static void DescribeForms(C& c) {
        c.Property(
            "Offset", [](T& t) { return t.m_Offset; }, [](T& t, Vector3 v) { t.m_Offset = v; });
        c.Property(
            "Scale", [](T& t) { return t.m_Scale; }, [](T& t, Vector3 v) { t.m_Scale = v; });
        c.Static("Cast", &Cast);
        c.Static("GetOffset", &GetOffset);
        c.Static("GetOffsetValue", &GetOffsetValue);
        c.Static("GetScale", &GetScale);
        c.Static("GetScaleValue", &GetScaleValue);
        c.Static("SetOffset", &SetOffset);
        c.Static("SetScale", &SetScale);
    }
};

class OffsetMultiTile : public engine::Tile, public OffsetScaleForms<OffsetMultiTile> {
    VANTOR_CLASS(OffsetMultiTile, engine::Tile, "Engine.Tilemaps.OffsetMultiTile")

  public:
    SpriteList m_Sprites;
    Vector3 m_Offset{0}, m_Scale{1}, m_Rotation{0};
    int m_Index = 0;
    void GetTileData(engine::Vector3Int cell, engine::Tilemap* map, engine::TileData& data) override;
    void SetSpriteIndex(int i) { m_Index = i; }

    static void SetRotation(engine::TileBase* t, Vector3 v);
    static void SetRotationValue(engine::TileBase* t, float x, float y, float z) { SetRotation(t, {x, y, z}); }
    static void SetSpriteIndexOf(engine::TileBase* t, int i);
};

template <class C>
void OffsetMultiTile::Describe(C& c) {
    c.template Constructor<>();
    c.Field("m_Sprites", &OffsetMultiTile::m_Sprites);
    c.Field("m_Offset", &OffsetMultiTile::m_Offset);
    c.Field("m_Scale", &OffsetMultiTile::m_Scale);
    c.Field("m_Rotation", &OffsetMultiTile::m_Rotation);
    c.Field("m_Index", &OffsetMultiTile::m_Index);
    DescribeForms(c);
    c.Property(
        "Rotation", [](OffsetMultiTile& t) { return t.m_Rotation; },
        [](OffsetMultiTile& t, Vector3 v) { t.m_Rotation = v; });
    c.Method("SetSpriteIndex", &OffsetMultiTile::SetSpriteIndex);
    TileAnswers::DescribeTileData<OffsetMultiTile>(c);
    c.Static("SetSpriteIndex", &OffsetMultiTile::SetSpriteIndexOf);
    c.Static("SetRotation", &OffsetMultiTile::SetRotation);
    c.Static("SetRotationValue", &OffsetMultiTile::SetRotationValue);
}

/// One animation set of an AnimatedTile.
struct AnimateData {
    SpriteList m_AnimatedSprites;
    float m_MinSpeed = 1, m_MaxSpeed = 1, m_AnimationStartTime = 0;
    template <class C>
    static void Describe(C& c) {
        c.Field("m_AnimatedSprites", &AnimateData::m_AnimatedSprites);
        c.Field("m_MinSpeed", &AnimateData::m_MinSpeed);
        c.Field("m_MaxSpeed", &AnimateData::m_MaxSpeed);
        c.Field("m_AnimationStartTime", &AnimateData::m_AnimationStartTime);
    }
};

}  // namespace vantor

// An animation set is kept in the tile's asset as an object of its fields and crosses to the scripts as a table.
namespace engine {
template <>
struct StoreValue<vantor::AnimateData> {
    static void Read(const Json& j, vantor::AnimateData& v, LoadContext& ctx);
    static void Write(const vantor::AnimateData& v, Json& j);
    static void Copy(vantor::AnimateData& d, const vantor::AnimateData& s, const CloneMap& m);
};
}  // namespace engine
namespace script {
template <class T>
struct IsDescribedValue;
template <>
struct IsDescribedValue<vantor::AnimateData> : std::true_type {};
template <>
struct IsDescribedValue<vantor::TileDataRecord> : std::true_type {};
template <>
struct IsDescribedValue<vantor::TileAnimationDataRecord> : std::true_type {};
}  // namespace script

namespace vantor {

class AnimatedTile : public engine::Tile, public OffsetScaleForms<AnimatedTile> {
    VANTOR_CLASS(AnimatedTile, engine::Tile, "Engine.Tilemaps.AnimatedTile")

  public:
    std::vector<AnimateData> m_AllAnimates;
    SpriteList m_AnimatedSprites;
    float m_MinSpeed = 1, m_MaxSpeed = 1;
    Vector3 m_Offset{0}, m_Scale{1};
    float m_AnimationStartTime = 0;
    int m_Index = 0;

    void GetTileData(engine::Vector3Int cell, engine::Tilemap* map, engine::TileData& data) override;
    bool GetTileAnimationData(engine::Vector3Int cell, engine::Tilemap* map, engine::TileAnimationData& data) override;
    void SetAnimationIndex(int index);
    void SetAnimatedIndex(int index) { m_Index = index; }
};

template <class C>
void AnimatedTile::Describe(C& c) {
    c.template Constructor<>();
    c.Field("m_AllAnimates", &AnimatedTile::m_AllAnimates);
    c.Field("m_AnimatedSprites", &AnimatedTile::m_AnimatedSprites);
    c.Field("m_MinSpeed", &AnimatedTile::m_MinSpeed);
    c.Field("m_MaxSpeed", &AnimatedTile::m_MaxSpeed);
    c.Field("m_Offset", &AnimatedTile::m_Offset);
    c.Field("m_Scale", &AnimatedTile::m_Scale);
    c.Field("m_AnimationStartTime", &AnimatedTile::m_AnimationStartTime);
    c.Field("m_Index", &AnimatedTile::m_Index);
    DescribeForms(c);
    c.Method("SetAnimationIndex", &AnimatedTile::SetAnimationIndex);
    c.Method("SetAnimatedIndex", &AnimatedTile::SetAnimatedIndex);
    TileAnswers::DescribeTileData<AnimatedTile>(c);
    c.Method(
        "GetTileAnimationData",
        +[](AnimatedTile& t, engine::Vector3Int cell, engine::Tilemap* map, TileAnimationDataRecord& out) {
            return TileAnswers::AnimationData(t, cell, map, out);
        });
}

extern template struct OffsetScaleForms<OffsetMultiTile>;
extern template struct OffsetScaleForms<AnimatedTile>;

class OverrideTile : public engine::Tile {
    VANTOR_CLASS(OverrideTile, engine::Tile, "Engine.Tilemaps.OverrideTile")

  public:
    std::shared_ptr<engine::TileBase> m_OriginalTile, m_OverrideTile;
    void SetOrginalTile(std::shared_ptr<engine::TileBase> t) { m_OriginalTile = std::move(t); }
    std::shared_ptr<engine::TileBase> GetOriginalTile() const { return m_OriginalTile; }
    void GetTileData(engine::Vector3Int cell, engine::Tilemap* map, engine::TileData& data) override;
    bool GetTileAnimationData(engine::Vector3Int cell, engine::Tilemap* map, engine::TileAnimationData& data) override;

  private:
    engine::TileBase* Shown() const { return m_OverrideTile ? m_OverrideTile.get() : m_OriginalTile.get(); }
    bool asking_ = false;
};

template <class C>
void OverrideTile::Describe(C& c) {
    c.Field("m_OriginalTile", &OverrideTile::m_OriginalTile).NotScripted();
    c.Field("m_OverrideTile", &OverrideTile::m_OverrideTile).NotScripted();
    c.NotScripted();
}

}  // namespace vantor
