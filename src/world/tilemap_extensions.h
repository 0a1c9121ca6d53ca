#pragma once
// Short forms of tile-map operations for the scripts, taking plain cell coordinates; and the two tile-map
// operations of the scripts' scene utilities (GoUtil.SetTransformMatrix and GoUtil.CellToWorld call these).
#include <memory>
#include <tuple>

#include "engine/core/math.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"

namespace vantor {

/// Bound for the scripts as methods of the tile map, beside its own forms that take a cell:
/// `map:GetTile(x, y)`, `map:SetTile(x, y, tile)`, `map:GetPosition(x, y)`, `map:SetOffset(x, y, position)`.
class TilemapExtensions {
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

    /// The four forms, as methods of the tile map.
    template <class C>
    static void Describe(C& c);
};

template <class C>
void TilemapExtensions::Describe(C& c) {
    using engine::Tilemap;
    c.Method(
        "GetTile", +[](Tilemap& m, int x, int y) { return GetTile(&m, x, y); });
    c.Method(
        "SetTile", +[](Tilemap& m, int x, int y, const std::shared_ptr<engine::TileBase>& t) { SetTile(&m, x, y, t); });
    c.Method(
        "GetPosition", +[](Tilemap& m, int x, int y) { return GetPosition(&m, x, y); });
    c.Method(
        "SetOffset", +[](Tilemap& m, int x, int y, engine::Vector3 p) { SetOffset(&m, x, y, p); });
}

}  // namespace vantor
