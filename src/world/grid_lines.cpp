/*
 * Computes the line vertices of a grid patch, the offset that moves the patch along with a point,
 * and a fingerprint that tells when the lines need building again. Vertices come in pairs, one
 * pair a line, and cell corners go through the grid's own conversion, so layout, gap and swizzle
 * are taken into account there.
 */
#include "world/grid_lines.h"

#include <cmath>
#include <functional>

namespace vantor {
using engine::Vector3;

std::vector<Vector3> RectangleLines(const engine::GridGeometry& g, int xMin, int yMin, int width, int height, int s) {
    std::vector<Vector3> v;
    v.reserve(static_cast<std::size_t>(2 * (width + height)));
    int xMax = xMin + width, yMax = yMin + height;
    // With stride 1 the lines run on to the far edge. For yMin 0 and height 3 they end at 3; with
    // stride 2 the last line lies at 4, and the others end there too.
    int yTop = s == 1 ? yMax : (yMax - 1) * s, xRight = s == 1 ? xMax : (xMax - 1) * s;
    for (int x = xMin; x < xMax; ++x) {
        v.push_back(g.CellToLocal({x * s, yMin * s, 0}));
        v.push_back(g.CellToLocal({x * s, yTop, 0}));
    }
    for (int y = yMin; y < yMax; ++y) {
        v.push_back(g.CellToLocal({xMin * s, y * s, 0}));
        v.push_back(g.CellToLocal({xRight, y * s, 0}));
    }
    return v;
}

std::vector<Vector3> HexagonLines(const engine::GridGeometry& g, int m) {
    std::vector<Vector3> v;
    // Each loop makes 2m passes, the first adding 4 vertices and the second 8, which gives 24m.
    v.reserve(static_cast<std::size_t>(24 * m));
    for (int x = -m; x < m; ++x) {
        v.push_back(g.CellToLocal({x, -m, 0}));
        v.push_back(g.CellToLocal({x, m, 0}));
        v.push_back(g.CellToLocal({x, -m - 1, 0}));
        v.push_back(g.CellToLocal({x, m - 1, 0}));
    }
    int a = static_cast<int>(std::lround(-1.5 * m)), b = static_cast<int>(std::lround(1.5 * m));
    for (int y = -m; y < m; ++y) {
        // Shifts the slanted lines half a cell up plus y row pitches; it is swizzled because the
        // points it is added to are already converted.
        Vector3 o =
            engine::Swizzle(g.swizzle, {0, g.cellSize.y / 2 + (g.cellGap.y + g.cellSize.y) * static_cast<float>(y), 0});
        auto at = [&](int cx, int cy) { return g.CellToLocal({cx, cy, 0}) + o; };
        v.push_back(at(a, -m));
        v.push_back(at(b, m));
        v.push_back(at(b, -m));
        v.push_back(at(a, m));
        v.push_back(at(a + 1, -m));
        v.push_back(at(b + 1, m));
        v.push_back(at(b + 1, -m));
        v.push_back(at(a + 1, m));
    }
    return v;
}

std::vector<Vector3> PatchLines(const engine::GridGeometry& g, int extent, int hexExtent) {
    switch (g.layout) {
        case engine::CellLayout::Rectangle:
        case engine::CellLayout::Isometric:
        case engine::CellLayout::IsometricZAsY:
            return RectangleLines(g, -extent, -extent, extent, extent, 1);
        case engine::CellLayout::Hexagon:
            return HexagonLines(g, hexExtent);
    }
    return {};
}

namespace {
std::uint32_t H(float f) {
    return static_cast<std::uint32_t>(std::hash<float>{}(f));
}
std::uint32_t H(Vector3 v) {
    return H(v.x) ^ (H(v.y) << 2) ^ (H(v.z) >> 2);
}
std::uint32_t H(engine::Color c) {
    return H(c.r) ^ (H(c.g) << 2) ^ (H(c.b) >> 2) ^ (H(c.a) >> 1);
}
}  // namespace

// Good for comparing within one run only, since std::hash may give other values in the next. The
// shifts keep equal layout and swizzle numbers from cancelling out under xor.
std::int32_t GridFingerprint(const engine::GridGeometry& g, engine::Color c) {
    std::uint32_t h = H(g.cellSize) ^ (static_cast<std::uint32_t>(g.layout) << 23) ^
                      (374761393u + (H(g.cellGap) << 4)) ^ (static_cast<std::uint32_t>(g.swizzle) << 7) ^ H(c) ^
                      2127912214u;
    return static_cast<std::int32_t>(h);
}

// For c.y 5 and cell height 2, the row is floor(12.5), so y is 24. A zero cell size gives 0
// instead of a division by zero.
Vector3 PatchOffset(Vector3 c, Vector3 s) {
    float x = s.x != 0 ? std::floor(c.x / s.x) * s.x : 0;
    float y = s.y != 0 ? std::floor(c.y / s.y + 10) * s.y : 0;
    return {x, y, 0};
}

}  // namespace vantor
