#pragma once
// Layout grids: integer cells to local positions and back, for rectangles, hexagons and both isometric layouts,
// with a gap between cells and a swizzle that reorders the axes. Cell look-up floors.
#include <glm/glm.hpp>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

using Vector3Int = glm::ivec3;

enum class CellLayout { Rectangle = 0, Hexagon = 1, Isometric = 2, IsometricZAsY = 3 };
enum class CellSwizzle { XYZ = 0, XZY = 1, YXZ = 2, YZX = 3, ZXY = 4, ZYX = 5 };

/// The geometry of a grid as a value: what the conversions read.
struct GridGeometry {
    Vector3 cellSize{1, 1, 0};
    Vector3 cellGap{0};
    CellLayout layout = CellLayout::Rectangle;
    CellSwizzle swizzle = CellSwizzle::XYZ;

    /// The local position of a cell's origin.
    Vector3 CellToLocal(Vector3Int cell) const;
    /// The same for a fractional cell position (the interpolated form).
    Vector3 CellToLocalInterpolated(Vector3 cell) const;
    /// The cell that holds a local position.
    Vector3Int LocalToCell(Vector3 local) const;
    /// The cell's fractional position of a local point (the inverse of CellToLocalInterpolated).
    Vector3 LocalToCellInterpolated(Vector3 local) const;
};

/// Reorders the axes of a vector, and back.
Vector3 Swizzle(CellSwizzle s, Vector3 v);
Vector3 InverseSwizzle(CellSwizzle s, Vector3 v);

/// A layout grid component: the parent of tile maps and grid overlays.
class Grid : public Component {
    VANTOR_CLASS(Grid, Component, "Engine.Grid")

  public:
    Vector3 cellSize{1, 1, 0};
    Vector3 cellGap{0};
    int cellLayout = 0;
    int cellSwizzle = 0;

    GridGeometry geometry() const;
    Vector3 CellToLocal(Vector3Int cell) const { return geometry().CellToLocal(cell); }
    Vector3Int LocalToCell(Vector3 local) const { return geometry().LocalToCell(local); }
    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3Int WorldToCell(Vector3 world) const;
    /// The world position of a cell's centre.
    Vector3 GetCellCenterWorld(Vector3Int cell) const;
    Vector3 GetCellCenterLocal(Vector3Int cell) const;
};

template <class C>
void Grid::Describe(C& c) {
    c.Field("cellSize", &Grid::cellSize);
    c.Field("cellGap", &Grid::cellGap);
    c.Field("cellLayout", &Grid::cellLayout);
    c.Field("cellSwizzle", &Grid::cellSwizzle);
    c.Method("CellToLocal", &Grid::CellToLocal);
    c.Method("LocalToCell", &Grid::LocalToCell);
    c.Method("CellToWorld", &Grid::CellToWorld);
    c.Method("WorldToCell", &Grid::WorldToCell);
    c.Method("GetCellCenterWorld", &Grid::GetCellCenterWorld);
    c.Method("GetCellCenterLocal", &Grid::GetCellCenterLocal);
    c.Enum("CellLayout", {{"Rectangle", 0}, {"Hexagon", 1}, {"Isometric", 2}, {"IsometricZAsY", 3}});
    c.Enum("CellSwizzle", {{"XYZ", 0}, {"XZY", 1}, {"YXZ", 2}, {"YZX", 3}, {"ZXY", 4}, {"ZYX", 5}});
}

}  // namespace engine
