/*
 * Stateless helpers over a tile map passed by pointer. With a null map, reads return null or zeros
 * and writes do nothing. Offsets take two routes: SetOffset finds the tile through GetTile and
 * changes the tile itself, while SetTransformMatrix goes to the map's matrix for one cell.
 */
#include "world/tilemap_extensions.h"

#include "engine/scene/transform.h"

namespace vantor {

std::shared_ptr<engine::Tile> TilemapExtensions::GetTile(engine::Tilemap* map, int x, int y) {
    if (!map) return nullptr;
    return std::dynamic_pointer_cast<engine::Tile>(map->GetTile({x, y, 0}));
}

void TilemapExtensions::SetTile(engine::Tilemap* map, int x, int y, const std::shared_ptr<engine::TileBase>& tile) {
    if (map) map->SetTile({x, y, 0}, tile);
}

// Plain multiplication, without the map's own transform: cell size (2, 1) at x = 3, y = 4 gives
// (6, 4, 0). CellToWorld asks the map instead.
engine::Vector3 TilemapExtensions::GetPosition(engine::Tilemap* map, int x, int y) {
    if (!map) return engine::Vector3(0);
    auto s = map->cellSize();
    return {s.x * static_cast<float>(x), s.y * static_cast<float>(y), 0};
}

void TilemapExtensions::SetOffset(engine::Tilemap* map, int x, int y, engine::Vector3 position) {
    // GetTile returns null for a null map, so the check below also covers the use of map at the
    // end. The new matrix replaces the old one whole: earlier rotation or scale is lost, and
    // repeated offsets do not add up.
    auto tile = GetTile(map, x, y);
    if (!tile) return;  // an empty cell (or a tile without a matrix of its own) has nothing to move
    // The matrix belongs to the tile asset: every cell that shows it moves.
    tile->transform = engine::TRS(position, engine::Quaternion(1, 0, 0, 0), engine::Vector3(1));
    map->RefreshTile({x, y, 0});
}

void TilemapExtensions::SetTransformMatrix(engine::Tilemap* map, int posX, int posY, int posZ, float offsetX,
                                           float offsetY, float offsetZ, float r, float scaleX, float scaleY,
                                           float scaleZ) {
    if (!map) return;
    auto rot = glm::angleAxis(glm::radians(r), engine::Vector3(1, 0, 0));
    map->SetTransformMatrix({posX, posY, posZ},
                            engine::TRS({offsetX, offsetY, offsetZ}, rot, {scaleX, scaleY, scaleZ}));
}

// The three outputs are written in either case, so callers need not initialise them.
void TilemapExtensions::CellToWorld(engine::Tilemap* map, int x, int y, int z, float& wx, float& wy, float& wz) {
    engine::Vector3 p = map ? map->CellToWorld({x, y, z}) : engine::Vector3(0);
    wx = p.x;
    wy = p.y;
    wz = p.z;
}

}  // namespace vantor
