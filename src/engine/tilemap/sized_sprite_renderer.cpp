/*
 * Draws a sprite over a chosen rectangle placed about its pivot. Simple mode goes to the base
 * renderer; the other two share one tiling routine, differing only in the tile size they pass.
 */
#include "engine/tilemap/sized_sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

Vector2 SizedSpriteRenderer::drawSize() const {
    return drawMode == static_cast<int>(SpriteDrawMode::Simple) ? SpriteRenderer::size() : size_;
}

void AppendTiled(VertexList& out, Vector4 uv, Vector2 tile, Vector2 origin, Vector2 size, const glm::mat4& m,
                 std::uint32_t color) {
    if (tile.x <= 0 || tile.y <= 0 || size.x <= 0 || size.y <= 0) return;
    // A size thousands of tiles across is cut, so that a wrong size costs no more than a big sprite.
    constexpr int kMaxTiles = 4096;
    // The small slack stops rounding from adding a sliver: a ratio of 3.00001 still gives 3 tiles,
    // while 2.5 gives 3 with the last one cut.
    int nx = std::min(static_cast<int>(std::ceil(size.x / tile.x - 1e-4f)), kMaxTiles);
    int ny = std::min(static_cast<int>(std::ceil(size.y / tile.y - 1e-4f)), kMaxTiles);
    auto at = [&](float x, float y, float u, float v) {
        return Vertex{Vector3(m * glm::vec4(x, y, 0, 1)), color, {u, v}};
    };
    for (int j = 0; j < ny; ++j) {
        float y0 = origin.y + static_cast<float>(j) * tile.y, y1 = std::min(y0 + tile.y, origin.y + size.y);
        float v1 = uv.y + (uv.w - uv.y) * (y1 - y0) / tile.y;
        for (int i = 0; i < nx; ++i) {
            float x0 = origin.x + static_cast<float>(i) * tile.x, x1 = std::min(x0 + tile.x, origin.x + size.x);
            // The texture is cut in step with the quad: a tile half as wide ends halfway between
            // uv.x and uv.z. This also holds when a flip has swapped the two.
            float u1 = uv.x + (uv.z - uv.x) * (x1 - x0) / tile.x;
            out.AddQuad(at(x0, y0, uv.x, uv.y), at(x0, y1, uv.x, v1), at(x1, y1, u1, v1), at(x1, y0, u1, uv.y));
        }
    }
}

void SizedSpriteRenderer::AppendWorld(VertexList& out) const {
    auto s = sprite();
    if (!s || drawMode == static_cast<int>(SpriteDrawMode::Simple)) {
        SpriteRenderer::AppendWorld(out);
        return;
    }
    Vector2 piv = s->normalizedPivot();
    // A width of 4 with a pivot of 0.5 starts at -2, so resizing grows the sprite around its
    // pivot.
    Vector2 origin{-piv.x * size_.x, -piv.y * size_.y};
    Vector4 uv = s->uv();
    if (flipX) std::swap(uv.x, uv.z);
    if (flipY) std::swap(uv.y, uv.w);
    const glm::mat4& m = transform()->localToWorldMatrix();
    std::uint32_t c = PackColor(color);
    // Sliced passes the whole size as the tile, which yields a single stretched quad.
    Vector2 tile = drawMode == static_cast<int>(SpriteDrawMode::Tiled) ? SpriteRenderer::size() : size_;
    AppendTiled(out, uv, tile, origin, size_, m, c);
}

}  // namespace engine
