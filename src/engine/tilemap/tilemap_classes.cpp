/*
 * Adds the module's grid, tile, map and renderer classes to the class registry, one call each; a
 * further class would need its own line to be registered here.
 */
#include "engine/tilemap/tilemap_classes.h"

#include "engine/core/class_registry.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/line_mesh_renderer.h"
#include "engine/tilemap/sized_sprite_renderer.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_renderer.h"

namespace engine {

void RegisterTilemapClasses(ClassRegistry& r) {
    r.Add<Grid>();
    r.Add<TileBase>();
    r.Add<Tile>();
    r.Add<Tilemap>();
    r.Add<TilemapRenderer>();
    r.Add<SizedSpriteRenderer>();
    r.Add<LineMeshRenderer>();
}

}  // namespace engine
