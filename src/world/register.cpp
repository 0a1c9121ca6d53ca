/*
 * Hands the map classes one by one to the registry that the caller passes in, through the
 * templates of the script binder. Nothing is kept here between calls. A new map class needs its
 * header among the includes and a line in the function.
 */
#include "world/register.h"

#include "script/binder.h"
#include "world/line_with_rect.h"
#include "world/map_tiles.h"
#include "world/panel_zoom.h"
#include "world/tile_debug.h"
#include "world/tilemap_background.h"
#include "world/tilemap_camera.h"
#include "world/tilemap_config.h"
#include "world/tilemap_draw.h"
#include "world/tilemap_extensions.h"
#include "world/tilemap_soldier_line.h"
#include "world/visual_detection_camera.h"

namespace vantor {

void RegisterWorldClasses(engine::ClassRegistry& r) {
    script::Register<TilemapInfo>(r);
    script::Register<TilemapConfig>(r);
    script::Register<TilemapCamera>(r);
    script::Register<TileDebug>(r);
    script::Register<TilemapDraw>(r);
    script::Register<TilemapMeshDraw>(r);
    script::Register<TilemapGridLine>(r);
    script::Register<TilemapBackground>(r);
    // This call takes no registry: it attaches TilemapExtensions to the engine's own Tilemap type
    // instead of adding a class of its own.
    script::Extend<engine::Tilemap, TilemapExtensions>();
    script::Register<OffsetTile>(r);
    script::Register<OffsetMultiTile>(r);
    script::Register<AnimatedTile>(r);
    script::Register<OverrideTile>(r);
    script::Register<TilemapSoldierLine>(r);
    script::Register<VisualDetectionBase>(r);
    script::Register<VisualDetectionCamera>(r);
    script::Register<ChildrenVisualDetectionCamera>(r);
    script::Register<ScaleByTwoFinger>(r);
    script::Register<PinchZoom>(r);
}

}  // namespace vantor
