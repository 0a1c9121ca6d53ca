#pragma once
// Tile assets: what a tile map asks of the tile in a cell. Tile data is what to draw (sprite, colour, matrix,
// flags, collider kind); animation data is how to animate it (frames, speed, start time). Tiles are shared values:
// every cell that shows one asks the same asset.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/tilemap/grid.h"

namespace engine {

class Tilemap;

/// Tile flags: the tile's colour and transform win over what the map sets per cell.
namespace tile_flags {
constexpr int None = 0, LockColor = 1, LockTransform = 2, LockAll = 3;
}
/// Collider kinds of a tile.
namespace tile_collider {
constexpr int None = 0, Sprite = 1, Grid = 2;
}

struct TileData {
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    glm::mat4 transform{1};
    int flags = tile_flags::LockColor;
    int colliderType = tile_collider::Sprite;
};

struct TileAnimationData {
    std::vector<std::shared_ptr<Sprite>> animatedSprites;
    /// Frames a second.
    float animationSpeed = 1;
    float animationStartTime = 0;
};

class TileBase : public Object {
    VANTOR_CLASS(TileBase, Object, "Engine.Tilemaps.TileBase")

  public:
    /// Fills what to draw at `cell`; `data` arrives with the map's defaults.
    virtual void GetTileData(Vector3Int cell, Tilemap* map, TileData& data);
    /// Fills the animation of `cell`; false when the cell is not animated.
    virtual bool GetTileAnimationData(Vector3Int cell, Tilemap* map, TileAnimationData& data);
};

template <class C>
void TileBase::Describe(C&) {}

/// The plain sprite tile.
class Tile : public TileBase {
    VANTOR_CLASS(Tile, TileBase, "Engine.Tilemaps.Tile")

  public:
    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Color color{1, 1, 1, 1};
    glm::mat4 transform{1};
    int flags = tile_flags::LockColor;
    int colliderType = tile_collider::Sprite;

    void GetTileData(Vector3Int cell, Tilemap* map, TileData& data) override;

  protected:
    std::shared_ptr<Sprite> sprite_;
};

template <class C>
void Tile::Describe(C& c) {
    c.template Constructor<>();
    c.Field("sprite", &Tile::sprite_).NotScripted();
    c.Property("sprite", &Tile::sprite, &Tile::SetSprite);
    c.Field("color", &Tile::color);
    c.Field("flags", &Tile::flags);
    c.Field("colliderType", &Tile::colliderType);
}

/// A translation, rotation (Euler degrees) and scale as a matrix; `A * B` applies B first.
glm::mat4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);

}  // namespace engine
