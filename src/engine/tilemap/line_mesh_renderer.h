#pragma once
// Draws the mesh filter's vertices as a list of lines (each pair of vertices one line) with its material: the
// form that grid-line meshes take, whose meshes carry positions only.
#include "engine/render/renderers.h"

namespace engine {

class LineMeshRenderer : public Renderer {
    VANTOR_CLASS(LineMeshRenderer, Renderer, "Engine.LineMeshRenderer")

  public:
    void DrawAlone(const glm::mat4& viewProjection) override;
    /// The vertices as one line list (positions only, white).
    static VertexList Lines(const std::vector<Vector3>& points);
};

template <class C>
void LineMeshRenderer::Describe(C&) {}

}  // namespace engine
