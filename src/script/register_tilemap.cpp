/*
 * Adds the grid, tile, tile-map and line-mesh types to the registry it is given, after the media
 * group and before the physics group.
 */
#include "engine/tilemap/grid.h"
#include "engine/tilemap/line_mesh_renderer.h"
#include "engine/tilemap/sized_sprite_renderer.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_renderer.h"
#include "script/binder.h"
#include "script/register.h"

namespace script {

/// Registers the grid, tile-map and sized-sprite classes for the scripts.
void RegisterTilemapScriptClasses(engine::ClassRegistry& r);

// Cells held as glm::ivec3 need no entry: stack.h reads them from a table and rounds each member,
// so x = 1.6 becomes 2.
void RegisterTilemapScriptClasses(engine::ClassRegistry& r) {
    Register<engine::Grid>(r);
    Register<engine::TileBase>(r);
    Register<engine::Tile>(r);
    Register<engine::Tilemap>(r);
    Register<engine::TilemapRenderer>(r);
    Register<engine::SizedSpriteRenderer>(r);
    Register<engine::LineMeshRenderer>(r);
}

}  // namespace script
