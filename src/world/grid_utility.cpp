/*
 * Works out cells and line geometry for drawing and selecting on a grid. GridLine steps through
 * the cells between two points, while the marquee functions turn two corners into an area, whose
 * outline can be handed to DrawOutline as a closed loop of corners. Grid meshes take their
 * vertices from the shared line builders and number them in order, so each pair of indices makes
 * one line.
 */
#include "world/grid_utility.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "world/grid_lines.h"

namespace vantor {

using engine::Vector3;
using engine::Vector3Int;

// Sets up a Bresenham walk along the longer axis, swapping axes for steep lines and ends for
// descending ones. Cells therefore come in ascending order on that axis, not always from p1 to p2.
// From 0, 0 to 3, 1 the error starts at 1 and the cells are 0, 0 then 1, 0 then 2, 1 then 3, 1.
GridLine::GridLine(glm::ivec2 p1, glm::ivec2 p2) {
    int x0 = p1.x, y0 = p1.y, x1 = p2.x, y1 = p2.y;
    steep_ = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep_) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    dx_ = x1 - x0;
    dy_ = std::abs(y1 - y0);
    error_ = dx_ / 2;
    ystep_ = y0 < y1 ? 1 : -1;
    y_ = y0;
    x_ = x0;
    x1_ = x1;
}

std::optional<glm::ivec2> GridLine::Next() {
    if (x_ > x1_) return std::nullopt;
    glm::ivec2 cell = steep_ ? glm::ivec2(y_, x_) : glm::ivec2(x_, y_);
    error_ -= dy_;
    if (error_ < 0) {
        y_ += ystep_;
        error_ += dx_;
    }
    ++x_;
    return cell;
}

// Drains the walk: cells already taken by Next are left out, and a second call returns nothing.
std::vector<glm::ivec2> GridLine::All() {
    std::vector<glm::ivec2> out;
    while (auto c = Next()) out.push_back(*c);
    return out;
}

// The origin is applied last, so it wins when the size is zero. Size 10 from origin 0 allows 0 to
// 9; z passes through.
Vector3Int GridUtility::ClampToGrid(Vector3Int p, glm::ivec2 origin, glm::ivec2 size) {
    p.x = std::max(std::min(p.x, origin.x + size.x - 1), origin.x);
    p.y = std::max(std::min(p.y, origin.y + size.y - 1), origin.y);
    return p;
}

// Both corners belong to the area, hence the added 1: corners 2, 5 and 4, 3 give position 2, 3 and
// size 3 by 3.
RectInt GridUtility::GetMarqueeRect(glm::ivec2 a, glm::ivec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1};
}

BoundsInt GridUtility::GetMarqueeBounds(Vector3Int a, Vector3Int b) {
    return {glm::min(a, b), glm::abs(b - a) + Vector3Int(1)};
}

// Adds four corners of a quad one unit thick, so such a batch can't be mixed with the point pairs
// of DrawBatchedLine.
void GridUtility::DrawBatchedHorizontalLine(std::vector<Vector3>& batch, float x1, float x2, float y) {
    batch.insert(batch.end(), {{x1, y, 0}, {x2, y, 0}, {x2, y + 1, 0}, {x1, y + 1, 0}});
}

void GridUtility::DrawBatchedVerticalLine(std::vector<Vector3>& batch, float y1, float y2, float x) {
    batch.insert(batch.end(), {{x, y1, 0}, {x, y2, 0}, {x + 1, y2, 0}, {x + 1, y1, 0}});
}

void GridUtility::DrawBatchedLine(std::vector<Vector3>& batch, Vector3 p1, Vector3 p2) {
    batch.push_back(p1);
    batch.push_back(p2);
}

std::vector<Vector3> GridUtility::GridMarqueeOutline(const engine::GridGeometry& g, const BoundsInt& area) {
    if (g.layout == engine::CellLayout::Hexagon) return SelectedHexGridOutline(g, area);
    if (g.layout != engine::CellLayout::Rectangle && g.layout != engine::CellLayout::Isometric &&
        g.layout != engine::CellLayout::IsometricZAsY)
        return {};
    // Corners stop short of the gap after the last cells.
    Vector3 step = g.cellSize + g.cellGap;
    // Share of a step that the cell itself fills: size 1 and gap 0.25 give 0.8, so an area whose
    // last column is 2 ends at 2.8. A step near zero counts as full to avoid the division.
    float fx = std::abs(step.x) < 1e-6f ? 1.f : g.cellSize.x / step.x;
    float fy = std::abs(step.y) < 1e-6f ? 1.f : g.cellSize.y / step.y;
    auto p = area.position;
    auto m = area.max();
    float z = static_cast<float>(p.z);
    float xr = static_cast<float>(m.x - 1) + fx, yt = static_cast<float>(m.y - 1) + fy;
    return {g.CellToLocal(p), g.CellToLocalInterpolated({xr, static_cast<float>(p.y), z}),
            g.CellToLocalInterpolated({xr, yt, z}), g.CellToLocalInterpolated({static_cast<float>(p.x), yt, z})};
}

std::vector<Vector3> GridUtility::SelectedHexGridOutline(const engine::GridGeometry& g, const BoundsInt& area) {
    std::vector<Vector3> out;
    int sx = area.size.x, sy = area.size.y;
    if (sx + sy < 1 || sx < 1 || sy < 1) return out;
    float w = g.cellSize.x, h = g.cellSize.y, z = static_cast<float>(area.position.z);
    // Corners run clockwise from the top, and the numbers passed to the lambda below index this
    // order.
    const Vector3 e[6] = {
        engine::Swizzle(g.swizzle, {0, 0.5f * h, z}),           engine::Swizzle(g.swizzle, {0.5f * w, 0.25f * h, z}),
        engine::Swizzle(g.swizzle, {0.5f * w, -0.25f * h, z}),  engine::Swizzle(g.swizzle, {0, -0.5f * h, z}),
        engine::Swizzle(g.swizzle, {-0.5f * w, -0.25f * h, z}), engine::Swizzle(g.swizzle, {-0.5f * w, 0.25f * h, z})};
    int x0 = area.position.x, y0 = area.position.y, x1 = x0 + sx - 1, y1 = y0 + sy - 1, zc = area.position.z;
    auto at = [&](int x, int y, int k) { out.push_back(g.CellToLocal({x, y, zc}) + e[k]); };
    out.reserve(static_cast<std::size_t>(4 * (sx + sy) - 2));
    // Walks the border counter-clockwise: bottom row, right column, top row, left column. A single
    // cell gives corners 4, 3, 2, 1, 0, 5, which matches the reserved 4 * 2 - 2.
    for (int x = x0; x <= x1; ++x) at(x, y0, 4), at(x, y0, 3);
    for (int y = y0; y < y1; ++y) at(x1, y, 2), at(x1, y, 1);
    at(x1, y1, 2);
    for (int x = x1; x >= x0; --x) at(x, y1, 1), at(x, y1, 0);
    for (int y = y1; y > y0; --y) at(x0, y, 5), at(x0, y, 4);
    at(x0, y0, 5);
    return out;
}

void GridUtility::DrawOutline(const std::vector<Vector3>& c, const LineSink& line) {
    // The first pass joins the last corner to the first and so closes the loop.
    for (std::size_t i = 0; i < c.size(); ++i) line(c[i == 0 ? c.size() - 1 : i - 1], c[i]);
}

namespace {
GridLineMesh MeshOf(std::vector<Vector3> v) {
    GridLineMesh m;
    m.indices.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) m.indices[i] = static_cast<int>(i);
    // Moved only after the indices are filled, because their count is read from v.
    m.vertices = std::move(v);
    return m;
}
}  // namespace

GridLineMesh GridUtility::GenerateCachedGridMesh(const engine::GridGeometry& g, const RectInt& b) {
    return MeshOf(GenerateTileMapLines(g, b));
}

std::optional<GridLineMesh> GridUtility::GenerateCachedGridMesh(const engine::GridGeometry& g) {
    switch (g.layout) {
        case engine::CellLayout::Rectangle:
        case engine::CellLayout::Isometric:
        case engine::CellLayout::IsometricZAsY:
            return GenerateCachedGridMesh(g, RectInt{-50, -50, 50, 50});
        case engine::CellLayout::Hexagon:
            return GenerateCachedHexagonalGridMesh(g);
    }
    return std::nullopt;
}

GridLineMesh GridUtility::GenerateCachedHexagonalGridMesh(const engine::GridGeometry& g) {
    return MeshOf(HexagonLines(g, 32));
}

std::vector<Vector3> GridUtility::GenerateTileMapLines(const engine::GridGeometry& g, const RectInt& b) {
    // Rejects empty areas before negative sizes can reach the unsigned reserve in RectangleLines.
    if (b.width <= 0 || b.height <= 0) return {};
    return RectangleLines(g, b.x, b.y, b.width, b.height, 1);
}

std::int32_t GridUtility::GenerateHash(const engine::GridGeometry& g, engine::Color color) {
    return GridFingerprint(g, color);
}

// Snaps x to whole units and y to half units, whatever the cell size: 3.7, 2.3 becomes 3, 12.
Vector3 GridUtility::FollowOffset(Vector3 c) {
    return {std::floor(c.x), std::floor(2 * c.y) * 0.5f + 10, 0};
}

// A 64 by 32 sprite at 16 pixels per unit measures 4 by 2; any zero input falls back to a unit
// size.
Vector3 GridUtility::GetSpriteWorldSize(float w, float h, float ppu) {
    if (w == 0 || h == 0 || ppu == 0) return {1, 1, 1};
    return {w / ppu, h / ppu, 1};
}

}  // namespace vantor
