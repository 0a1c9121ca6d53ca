/*
 * Collects the vertices given between Begin and End and hands them to the GraphicsDevice as one
 * indexed draw. Colour and texture coordinate are stored into each vertex as it is added, so they
 * may change within a batch. The matrix, projection, material and texture are read only in End, so
 * the values at that moment apply to the whole batch.
 */
#include "engine/render/immediate_draw.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/graphics_device.h"
#include "engine/render/material.h"

namespace engine {

void ImmediateDraw::PopMatrix() {
    if (stack_.empty()) {
        LogWarning("immediate drawing: a matrix was popped that was never pushed");
        return;
    }
    model_ = stack_.back();
    stack_.pop_back();
}

void ImmediateDraw::SetPass(std::shared_ptr<Material> m, Texture* t) {
    material_ = std::move(m);
    texture_ = t;
}

void ImmediateDraw::Begin(Mode mode) {
    mode_ = mode;
    open_ = true;
    batch_.clear();
}

void ImmediateDraw::Vertex(Vector3 p) {
    if (open_) batch_.push_back({p, color_, uv_});
}

void ImmediateDraw::End() {
    if (!open_) return;
    open_ = false;
    VertexList v;
    v.vertices = std::move(batch_);
    batch_.clear();
    auto n = static_cast<std::uint32_t>(v.vertices.size());
    if (mode_ == Lines) {
        // Each pair of vertices makes a line and a leftover one is dropped: 5 vertices give 0-1
        // and 2-3.
        for (std::uint32_t i = 0; i + 1 < n; i += 2) v.indices.insert(v.indices.end(), {i, i + 1});
    } else {
        // Corners are given in order round the quad and become two triangles: the first four give
        // 0,1,2 and 2,3,0.
        for (std::uint32_t i = 0; i + 3 < n; i += 4)
            v.indices.insert(v.indices.end(), {i, i + 1, i + 2, i + 2, i + 3, i});
    }
    auto& dev = engine_.Get<GraphicsDevice>();
    glm::mat4 proj = projection_ ? *projection_
                                 : glm::orthoLH_NO(0.f, static_cast<float>(dev.targetWidth()), 0.f,
                                                   static_cast<float>(dev.targetHeight()), -1000.f, 1000.f);
    dev.DrawImmediate(v, material_.get(), texture_, proj * model_, mode_ == Lines);
}

}  // namespace engine
