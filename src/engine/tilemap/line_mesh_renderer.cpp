/*
 * Turns the mesh filter's vertices into a white line list and draws it at once, with no buffer
 * kept between draws.
 */
#include "engine/tilemap/line_mesh_renderer.h"

#include "engine/render/graphics_device.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

VertexList LineMeshRenderer::Lines(const std::vector<Vector3>& points) {
    VertexList v;
    v.vertices.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        v.vertices.push_back(Vertex{points[i], 0xffffffffu, {0, 0}});
        // Indices run 0, 1, 2, 3, so vertices 0 and 1 make the first line, 2 and 3 the next;
        // nothing is shared.
        v.indices.push_back(static_cast<std::uint32_t>(i));
    }
    return v;
}

void LineMeshRenderer::DrawAlone(const glm::mat4& vp) {
    auto* filter = sceneObject()->GetComponent<MeshFilter>();
    auto* dev = engine().Find<GraphicsDevice>();
    if (!filter || !filter->mesh() || !dev || !dev->hasContext()) return;
    dev->DrawImmediate(Lines(filter->mesh()->vertices()), material_.get(), nullptr,
                       vp * transform()->localToWorldMatrix(), true);
}

}  // namespace engine
