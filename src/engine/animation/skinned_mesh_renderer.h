#pragma once
// A renderer of a mesh deformed by bones and blend shapes. This build keeps the mesh and the names of its blend
// shapes (what the tools list); the deformation itself is not drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderers.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
    VANTOR_CLASS(SkinnedMeshRenderer, Renderer, "Engine.SkinnedMeshRenderer")

  public:
    std::shared_ptr<Mesh> sharedMesh;
    /// The mesh's blend shapes, in order.
    std::vector<std::string> blendShapeNames;
    int blendShapeCount() const { return static_cast<int>(blendShapeNames.size()); }
    /// The name of blend shape i, or "" when there is none.
    std::string GetBlendShapeName(int i) const;
};

template <class C>
void SkinnedMeshRenderer::Describe(C& c) {
    c.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
    c.Field("blendShapeNames", &SkinnedMeshRenderer::blendShapeNames);
    c.Property("blendShapeCount", &SkinnedMeshRenderer::blendShapeCount);
    c.Method("GetBlendShapeName", &SkinnedMeshRenderer::GetBlendShapeName);
}

inline std::string SkinnedMeshRenderer::GetBlendShapeName(int i) const {
    return i >= 0 && i < blendShapeCount() ? blendShapeNames[static_cast<std::size_t>(i)] : std::string();
}

}  // namespace engine
