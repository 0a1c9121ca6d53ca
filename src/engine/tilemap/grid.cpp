/*
 * Converts integer or fractional cells to local positions and back for the four layouts. Forward,
 * the layout formula works in an unswizzled plane and the swizzle comes last; backward, the
 * swizzle is undone first and the formula inverted. The component packs its fields into a geometry
 * value on each call, and its world forms add the object's transform around the local ones.
 */
#include "engine/tilemap/grid.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

Vector3 Swizzle(CellSwizzle s, Vector3 v) {
    switch (s) {
        case CellSwizzle::XYZ:
            return v;
        case CellSwizzle::XZY:
            return {v.x, v.z, v.y};
        case CellSwizzle::YXZ:
            return {v.y, v.x, v.z};
        case CellSwizzle::YZX:
            return {v.y, v.z, v.x};
        case CellSwizzle::ZXY:
            return {v.z, v.x, v.y};
        case CellSwizzle::ZYX:
            return {v.z, v.y, v.x};
    }
    // Reached only by a number outside the enum, as the component casts plain ints; the axes then
    // stay as they are.
    return v;
}

// Every swizzle but the two rotations is its own inverse; the rotations undo each other.
Vector3 InverseSwizzle(CellSwizzle s, Vector3 v) {
    // YZX turns (1, 2, 3) into (2, 3, 1), and ZXY turns that back into (1, 2, 3).
    if (s == CellSwizzle::YZX) return Swizzle(CellSwizzle::ZXY, v);
    if (s == CellSwizzle::ZXY) return Swizzle(CellSwizzle::YZX, v);
    return Swizzle(s, v);
}

// Hexagons stand point up; odd rows are shifted half a cell right, and rows are three quarters of a cell apart.
// Isometric cells are diamonds whose origin is the bottom corner; with z as y, z raises the cell by z × size.z.
Vector3 GridGeometry::CellToLocalInterpolated(Vector3 c) const {
    Vector3 s = cellSize + cellGap;
    Vector3 p{0};
    switch (layout) {
        case CellLayout::Rectangle:
            p = c * s;
            break;
        case CellLayout::Hexagon: {
            // The nearest row decides the shift, so a fractional y changes over halfway between
            // rows. With size 1 x 1, cell (0, 1) lands at (0.5, 0.75); row -1 counts as odd too.
            float row = std::floor(c.y + 0.5f);
            bool odd = (static_cast<long>(row) & 1) != 0;
            p = {(c.x + (odd ? 0.5f : 0.f)) * s.x, c.y * s.y * 0.75f, c.z * s.z};
            break;
        }
        case CellLayout::Isometric:
            p = {(c.x - c.y) * s.x * 0.5f, (c.x + c.y) * s.y * 0.5f, c.z * s.z};
            break;
        case CellLayout::IsometricZAsY:
            p = {(c.x - c.y) * s.x * 0.5f, (c.x + c.y) * s.y * 0.5f + c.z * s.z, 0};
            break;
    }
    return Swizzle(swizzle, p);
}

Vector3 GridGeometry::CellToLocal(Vector3Int cell) const {
    return CellToLocalInterpolated(Vector3(cell));
}

Vector3 GridGeometry::LocalToCellInterpolated(Vector3 local) const {
    Vector3 p = InverseSwizzle(swizzle, local);
    Vector3 s = cellSize + cellGap;
    // A zero size gives coordinate 0 instead of a division by zero; the default cell size has z =
    // 0, so this is the usual case for z.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    switch (layout) {
        case CellLayout::Rectangle:
            return {div(p.x, s.x), div(p.y, s.y), div(p.z, s.z)};
        case CellLayout::Hexagon: {
            float y = div(p.y, s.y * 0.75f);
            float row = std::floor(y + 0.5f);
            bool odd = (static_cast<long>(row) & 1) != 0;
            return {div(p.x, s.x) - (odd ? 0.5f : 0.f), y, div(p.z, s.z)};
        }
        case CellLayout::Isometric:
        case CellLayout::IsometricZAsY: {
            // u is x - y and v is x + y in cells, so half their sum and half their difference give
            // x and y back. With z as y the height is already mixed into y, so z comes back as 0.
            float u = div(p.x, s.x * 0.5f), v = div(p.y, s.y * 0.5f);
            return {(u + v) * 0.5f, (v - u) * 0.5f, layout == CellLayout::Isometric ? div(p.z, s.z) : 0.f};
        }
    }
    return p;
}

Vector3Int GridGeometry::LocalToCell(Vector3 local) const {
    if (layout != CellLayout::Hexagon) {
        Vector3 c = LocalToCellInterpolated(local);
        // Floor, not a plain cast, keeps negative cells right: -0.2 belongs to cell -1, not 0.
        return {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                static_cast<int>(std::floor(c.z))};
    }
    // A hexagon's cell is the one whose centre lies nearest; the candidates are the rounded cell and its ring.
    Vector3 c = LocalToCellInterpolated(local);
    // The guess can miss near slanted edges. With size 1 x 1, point (0, 0.4) rounds to cell (0,
    // 1), whose centre (0.5, 0.75) is farther away than that of (0, 0), which wins.
    Vector3Int guess{static_cast<int>(std::floor(c.x + 0.5f)), static_cast<int>(std::floor(c.y + 0.5f)),
                     static_cast<int>(std::floor(c.z))};
    Vector3 p = InverseSwizzle(swizzle, local);
    Vector3Int best = guess;
    float bestD = 1e30f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            Vector3Int cand{guess.x + dx, guess.y + dy, guess.z};
            Vector3 q = InverseSwizzle(swizzle, CellToLocal(cand));
            float d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
            if (d < bestD) {
                bestD = d;
                best = cand;
            }
        }
    }
    return best;
}

GridGeometry Grid::geometry() const {
    return {cellSize, cellGap, static_cast<CellLayout>(cellLayout), static_cast<CellSwizzle>(cellSwizzle)};
}

Vector3 Grid::CellToWorld(Vector3Int cell) const {
    return transform()->TransformPoint(CellToLocal(cell));
}
Vector3Int Grid::WorldToCell(Vector3 world) const {
    return LocalToCell(transform()->InverseTransformPoint(world));
}
Vector3 Grid::GetCellCenterLocal(Vector3Int cell) const {
    // A hexagon's origin is already its centre; the other layouts start at a corner, so half a
    // cell is added in x and y, but not z.
    auto g = geometry();
    if (g.layout == CellLayout::Hexagon) return g.CellToLocal(cell);
    return g.CellToLocalInterpolated(Vector3(cell) + Vector3(0.5f, 0.5f, 0));
}
Vector3 Grid::GetCellCenterWorld(Vector3Int cell) const {
    return transform()->TransformPoint(GetCellCenterLocal(cell));
}

}  // namespace engine
