/*
 * Describes a mesh as parallel arrays with one shared index list, plus the box around its
 * positions. The setters replace whole arrays and the getters return read-only references, so
 * changes pass through the setters and are counted in version_. Build joins the arrays into
 * drawable vertices, and Gpu keeps a buffer made from them.
 */
#pragma once
// A mesh: positions, colours, texture coordinates and triangles, uploaded when it changed.
#include <memory>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/graphics_device.h"

namespace engine {

// An axis-aligned box kept as a centre and half sizes: centre 4 and extent 2 on an axis span 2 to
// 6, with size 4.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
    // The faces count as inside, so a box of zero size still contains its own centre.
    bool Contains(Vector3 p) const {
        auto lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    template <class C>
    static void Describe(C& c) {
        c.Field("center", &Bounds::center);
        c.Field("extents", &Bounds::extents);
        c.Property("min", &Bounds::min);
        c.Property("max", &Bounds::max);
        c.Property("size", &Bounds::size);
    }
};

class Mesh : public Object {
    VANTOR_CLASS(Mesh, Object, "Engine.Mesh")

  public:
    Mesh() = default;
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::vector<Vector3>& vertices() const { return positions_; }
    void SetVertices(std::vector<Vector3> v);
    // May be shorter than the vertices, as may the colours; Build fills in the rest.
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> v);
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> v);
    const std::vector<int>& triangles() const { return triangles_; }
    /// Throws when an index is outside the vertices.
    void SetTriangles(std::vector<int> t);
    int vertexCount() const { return static_cast<int>(positions_.size()); }
    void Clear();
    void RecalculateBounds();
    // Returns a copy, so changing the result does not alter the mesh.
    Bounds bounds() const { return bounds_; }

    /// The vertices as drawn, with white and (0,0) for missing colours and coordinates.
    VertexList Build() const;
    /// Uploads when changed; the buffer to draw.
    GpuBuffer& Gpu();
    std::uint64_t version() const { return version_; }

  private:
    std::string name_;
    std::vector<Vector3> positions_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    Bounds bounds_;
    // version_ starts above uploaded_, so the first call to Gpu uploads even when no context is
    // live and both generations are 0.
    std::uint64_t version_ = 1, uploaded_ = 0, uploadedGen_ = 0;
    GpuBuffer gpu_;
};

// The array properties go through the same setters as C++ callers, so the index checks and version
// counting apply to them as well.
template <class C>
void Mesh::Describe(C& c) {
    c.template Constructor<>();
    c.Property("name", &Mesh::name, &Mesh::SetName);
    c.Property("vertices", &Mesh::vertices, &Mesh::SetVertices);
    c.Property("uv", &Mesh::uv, &Mesh::SetUV);
    c.Property("colors", &Mesh::colors, &Mesh::SetColors);
    c.Property("triangles", &Mesh::triangles, &Mesh::SetTriangles);
    c.Property("vertexCount", &Mesh::vertexCount);
    c.Method("Clear", &Mesh::Clear);
    c.Method("RecalculateBounds", &Mesh::RecalculateBounds);
    c.Property("bounds", &Mesh::bounds);
}

}  // namespace engine
