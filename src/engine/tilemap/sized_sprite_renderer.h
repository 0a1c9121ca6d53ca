#pragma once
// A sprite renderer that draws its sprite at a size of its own: stretched over it, or repeated across it at the
// sprite's natural size with the last row and column cut. The size is in local units, placed about the pivot.
#include "engine/render/renderers.h"

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SizedSpriteRenderer : public SpriteRenderer {
    VANTOR_CLASS(SizedSpriteRenderer, SpriteRenderer, "Engine.SizedSpriteRenderer")

  public:
    /// Simple draws the sprite as it is; Sliced stretches it to `size`; Tiled repeats it across `size`.
    int drawMode = static_cast<int>(SpriteDrawMode::Sliced);
    Vector2 drawSize() const;
    void SetDrawSize(Vector2 s) { size_ = s; }

    void AppendWorld(VertexList& out) const override;

  private:
    Vector2 size_{1, 1};
};

template <class C>
void SizedSpriteRenderer::Describe(C& c) {
    c.Field("drawMode", &SizedSpriteRenderer::drawMode);
    c.Field("m_Size", &SizedSpriteRenderer::size_).NotScripted();
    c.Property("size", &SizedSpriteRenderer::drawSize, &SizedSpriteRenderer::SetDrawSize);
    c.Enum("DrawMode", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}});
}

/// Appends the quads that tile a sprite of `tile` size across the rectangle from `origin` of `size`, cutting the
/// texture coordinates of the last partial quads; corners go through `m`.
void AppendTiled(VertexList& out, Vector4 uv, Vector2 tile, Vector2 origin, Vector2 size, const glm::mat4& m,
                 std::uint32_t color);

}  // namespace engine
