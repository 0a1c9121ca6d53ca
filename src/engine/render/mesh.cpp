/*
 * Holds the mesh's arrays on the CPU and rebuilds the GPU copy when it is out of date. Each change
 * to vertex or index data raises version_, and Gpu compares that with the version it last
 * uploaded. Code that changes the arrays elsewhere must raise it too, or the old buffer is drawn.
 */
#include "engine/render/mesh.h"

#include <stdexcept>

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
    positions_ = std::move(v);
    ++version_;
    RecalculateBounds();
}
void Mesh::SetUV(std::vector<Vector2> v) {
    uv_ = std::move(v);
    ++version_;
}
void Mesh::SetColors(std::vector<Color> v) {
    colors_ = std::move(v);
    ++version_;
}
void Mesh::SetTriangles(std::vector<int> t) {
    // All checks come before the move, so a throw leaves the old triangles in place. Vertices have
    // to be set first, since indices are checked against the current count.
    if (t.size() % 3 != 0) {
        throw std::invalid_argument(
            "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
    }
    for (int i : t) {
        if (i < 0 || i >= vertexCount())
            throw std::out_of_range("Failed setting triangles. Some indices are referencing out of bounds vertices.");
    }
    triangles_ = std::move(t);
    ++version_;
}
void Mesh::Clear() {
    positions_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = positions_[0], hi = positions_[0];
    for (auto& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Centre and half size: x from 2 to 6 gives centre 4 and extent 2.
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

VertexList Mesh::Build() const {
    VertexList out;
    out.vertices.resize(positions_.size());
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        out.vertices[i].position = positions_[i];
        out.vertices[i].color = i < colors_.size() ? PackColor(colors_[i]) : 0xffffffffu;
        out.vertices[i].uv = i < uv_.size() ? uv_[i] : Vector2(0);
    }
    out.indices.assign(triangles_.begin(), triangles_.end());
    return out;
}

GpuBuffer& Mesh::Gpu() {
    // A new context makes the old buffer names stale, so the data is uploaded again even if the
    // mesh has not changed.
    if (uploaded_ != version_ || uploadedGen_ != GraphicsDevice::LiveGeneration()) {
        auto v = Build();
        gpu_.Upload(v.vertices, v.indices);
        uploaded_ = version_;
        uploadedGen_ = GraphicsDevice::LiveGeneration();
    }
    return gpu_;
}

}  // namespace engine
