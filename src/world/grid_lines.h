#pragma once
// Line patches of a grid's cells: the corners of cells converted by the grid, two vertices a line. Only a fixed
// patch is ever built; the components move it in whole cells with the camera.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/tilemap/grid.h"

namespace vantor {

/// Lines x = xMin … xMax − 1 and y = yMin … yMax − 1; with stride s > 1 they stop at the last line (closed grid).
std::vector<engine::Vector3> RectangleLines(const engine::GridGeometry& g, int xMin, int yMin, int width, int height,
                                            int stride);
/// 24 × m vertices of a hexagon grid's lines, half extent m.
std::vector<engine::Vector3> HexagonLines(const engine::GridGeometry& g, int m);
/// The patch of a layout: rectangle bounds (from −extent, extent wide) for the square layouts, hexagon rows
/// (half extent hexExtent) for hexagons; empty for others.
std::vector<engine::Vector3> PatchLines(const engine::GridGeometry& g, int extent, int hexExtent);
/// A fingerprint of the grid's geometry and a colour; only equality matters.
std::int32_t GridFingerprint(const engine::GridGeometry& g, engine::Color c);
/// Where a patch goes for a point c (the camera): whole cells, the rows raised by ten.
engine::Vector3 PatchOffset(engine::Vector3 c, engine::Vector3 cellSize);

}  // namespace vantor
