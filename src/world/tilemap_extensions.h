#pragma once
// Short forms of tile-map operations for the scripts, taking plain cell coordinates; and the two tile-map
// operations of the scripts' scene utilities (GoUtil.SetTransformMatrix and GoUtil.CellToWorld call these).
#include <memory>
#include <tuple>

#include "engine/core/math.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"

namespace vantor {

class TilemapExtensions {
    VANTOR_STATIC_CLASS(TilemapExtensions, "TilemapExtensions")

  public:
    /// The sprite tile at (x, y, 0); null when empty or of another class.
    static std::shared_ptr<engine::Tile> GetTile(engine::Tilemap* map, int x, int y);
    static void SetTile(engine::Tilemap* map, int x, int y, const std::shared_ptr<engine::TileBase>& tile);
    /// (cell size x × x, cell size y × y, 0): the cell size alone counts.
    static engine::Vector3 GetPosition(engine::Tilemap* map, int x, int y);
    /// Sets the shared tile asset's matrix at (x, y, 0) to a translation; an empty cell is left alone.
    static void SetOffset(engine::Tilemap* map, int x, int y, engine::Vector3 position);

    /// The per-cell matrix: translation by the offset, r degrees about x, the scale.
    static void SetTransformMatrix(engine::Tilemap* map, int posX, int posY, int posZ, float offsetX, float offsetY,
                                   float offsetZ, float r, float scaleX, float scaleY, float scaleZ);
    /// The world position of a cell's origin as three numbers (zeros without a map).
    static void CellToWorld(engine::Tilemap* map, int x, int y, int z, float& wx, float& wy, float& wz);
};

template <class C>
void TilemapExtensions::Describe(C& c) {
    c.Static("GetTile", &TilemapExtensions::GetTile);
    c.Static("SetTile", &TilemapExtensions::SetTile);
    c.Static("GetPosition", &TilemapExtensions::GetPosition);
    c.Static("SetOffset", &TilemapExtensions::SetOffset);
}

}  // namespace vantor
