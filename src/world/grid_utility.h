#pragma once
// A toolbox for editor and debug drawing on layout grids: integer marquee rectangles and boxes, clamping a cell
// into a grid, the cells on a straight line, the outlines of a block of cells, and line meshes of a whole grid.
// The line meshes are the grid overlays' own (grid_lines.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/tilemap/grid.h"

namespace vantor {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const RectInt&) const = default;
    int xMax() const { return x + width; }
    int yMax() const { return y + height; }
};

struct BoundsInt {
    engine::Vector3Int position{0};
    engine::Vector3Int size{0};
    bool operator==(const BoundsInt&) const = default;
    engine::Vector3Int max() const { return position + size; }
};

/// The cells of a Bresenham line, both ends included, produced one at a time, from the end with the smaller major
/// coordinate whatever the order of the two ends.
class GridLine {
  public:
    GridLine(glm::ivec2 p1, glm::ivec2 p2);
    /// The next cell, or none at the end.
    std::optional<glm::ivec2> Next();
    /// Every remaining cell.
    std::vector<glm::ivec2> All();

  private:
    bool steep_;
    int x_, x1_, y_, dx_, dy_, error_, ystep_;
};

/// Lines as point pairs in the grid object's frame, what the outline drawings emit.
using LineSink = std::function<void(engine::Vector3, engine::Vector3)>;

/// Vertices of a line mesh (two a segment), drawn as lines with the grid material; colours come from it.
struct GridLineMesh {
    std::vector<engine::Vector3> vertices;
    std::vector<int> indices;
};

class GridUtility {
  public:
    static constexpr std::int32_t k_GridGizmoVertexCount = 800;
    static constexpr float k_GridGizmoDistanceFalloff = 50.0f;

    /// x into [origin.x, origin.x + size.x − 1], y likewise (upper bound first), z unchanged.
    static engine::Vector3Int ClampToGrid(engine::Vector3Int p, glm::ivec2 origin, glm::ivec2 gridSize);
    static RectInt GetMarqueeRect(glm::ivec2 p1, glm::ivec2 p2);
    static BoundsInt GetMarqueeBounds(engine::Vector3Int p1, engine::Vector3Int p2);
    static GridLine GetPointsOnLine(glm::ivec2 p1, glm::ivec2 p2) { return GridLine(p1, p2); }

    /// The four corners of a one-unit-high horizontal band, at z 0, into a caller's batch.
    static void DrawBatchedHorizontalLine(std::vector<engine::Vector3>& batch, float x1, float x2, float y);
    static void DrawBatchedVerticalLine(std::vector<engine::Vector3>& batch, float y1, float y2, float x);
    static void DrawBatchedLine(std::vector<engine::Vector3>& batch, engine::Vector3 p1, engine::Vector3 p2);

    /// The outline of a block of cells, in the layout's local space; hexagon layouts go to the hexagon outline,
    /// other layouts give nothing.
    static std::vector<engine::Vector3> GridMarqueeOutline(const engine::GridGeometry& g, const BoundsInt& area);
    /// 4 × (size.x + size.y) − 2 corners round a block of hexagon cells; none for an empty block.
    static std::vector<engine::Vector3> SelectedHexGridOutline(const engine::GridGeometry& g, const BoundsInt& area);
    /// Joins each outline corner to the one before it, the first to the last.
    static void DrawOutline(const std::vector<engine::Vector3>& corners, const LineSink& line);
    static void DrawGridMarquee(const engine::GridGeometry& g, const BoundsInt& area, const LineSink& line) {
        DrawOutline(GridMarqueeOutline(g, area), line);
    }

    /// The rectangular line mesh over `bounds`: columns xMin … xMax − 1, then rows yMin … yMax − 1.
    static GridLineMesh GenerateCachedGridMesh(const engine::GridGeometry& g, const RectInt& bounds);
    /// Rectangular and isometric layouts: over cells −50 … −1; hexagons: the 768-vertex hexagon mesh; else none.
    static std::optional<GridLineMesh> GenerateCachedGridMesh(const engine::GridGeometry& g);
    static GridLineMesh GenerateCachedHexagonalGridMesh(const engine::GridGeometry& g);
    static std::vector<engine::Vector3> GenerateTileMapLines(const engine::GridGeometry& g, const RectInt& bounds);
    /// A key for caching a grid mesh: only equality matters.
    static std::int32_t GenerateHash(const engine::GridGeometry& g, engine::Color color);
    /// Where the camera-following grid goes: whole units sideways, half units up, ten above the camera.
    static engine::Vector3 FollowOffset(engine::Vector3 camera);
    /// (width, height) / pixels per unit, or (1, 1, 1) without a sprite or with an empty one.
    static engine::Vector3 GetSpriteWorldSize(float rectWidth, float rectHeight, float pixelsPerUnit);
};

}  // namespace vantor
