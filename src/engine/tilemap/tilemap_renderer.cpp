/*
 * Draws the part of a tile map that a camera sees. A draw finds the visible cell range, rounds it
 * out to chunks, rebuilds those whose version differs from the cached one, then uploads and draws
 * them. Static tiles are cached per chunk as one vertex batch per texture, while animated tiles
 * keep only their placement and frames, and get fresh quads on each draw. Vertices stay in the
 * map's local space, so moving the map or the camera needs no rebuild.
 */
#include "engine/tilemap/tilemap_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
// Cells of margin around the view, for sprites that reach past their cell.
constexpr int kMargin = 2;
// A view that reaches the horizon is cut to this many cells each way from its centre.
constexpr int kMaxSpan = 512;
// Chunks not seen for this many frames give their vertices back.
constexpr std::int64_t kKeepFrames = 90;

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

// The quad is laid out in sprite units with the pivot at the origin, so the matrix turns and
// scales it about the pivot. A 64 pixel wide sprite at 32 pixels per unit with pivot 0.5 spans x
// from -1 to 1.
void AppendSpriteQuad(VertexList& out, const Sprite& sprite, const glm::mat4& place, std::uint32_t color) {
    float w = sprite.rect().width / sprite.pixelsPerUnit(), h = sprite.rect().height / sprite.pixelsPerUnit();
    Vector2 piv = sprite.normalizedPivot();
    float x0 = -piv.x * w, y0 = -piv.y * h, x1 = x0 + w, y1 = y0 + h;
    Vector4 uv = sprite.uv();
    auto at = [&](float x, float y, float u, float v) {
        return Vertex{Vector3(place * glm::vec4(x, y, 0, 1)), color, {u, v}};
    };
    out.AddQuad(at(x0, y0, uv.x, uv.y), at(x0, y1, uv.x, uv.w), at(x1, y1, uv.z, uv.w), at(x1, y0, uv.z, uv.y));
}

TilemapRenderer::CellRange TilemapRenderer::VisibleCells(const glm::mat4& vp, const glm::mat4& model,
                                                         const GridGeometry& g) {
    // The inverse takes clip space straight to the map's local space, where the tiles lie on the
    // plane z = 0. Each screen corner becomes a ray from the near to the far plane, and the box
    // around the points where the rays meet the plane is the range.
    glm::mat4 inv = glm::inverse(vp * model);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    int hits = 0;
    bool horizon = false;
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (auto& c : corners) {
        glm::vec4 n = inv * glm::vec4(c[0], c[1], -1, 1), f = inv * glm::vec4(c[0], c[1], 1, 1);
        // A point with w = 0 has no finite position, so its corner is left out.
        if (n.w == 0 || f.w == 0) continue;
        Vector3 a = Vector3(n) / n.w, b = Vector3(f) / f.w;
        Vector3 d = b - a;
        Vector3 p;
        // A ray parallel to the plane never meets it; the other corners still count, and the flag
        // has the range limited below.
        if (std::abs(d.z) < 1e-9f) {
            horizon = true;
            continue;
        }
        // Solves a.z + t * d.z = 0: from z = -10 with d.z = 40 the plane is met at t = 0.25. A
        // negative t means the plane lies behind the near plane.
        float t = -a.z / d.z;
        if (t < 0) {
            horizon = true;
            continue;
        }
        if (t > 1) horizon = true;  // the plane lies past the far plane here: take it anyway, cut below
        p = a + d * t;
        // The box is taken in cell axes, so for isometric layouts or a turned view it also covers
        // cells outside the screen.
        Vector3 cell = g.LocalToCellInterpolated(p);
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], cell[k]);
            hi[k] = std::max(hi[k], cell[k]);
        }
        ++hits;
    }
    CellRange r;
    if (hits == 0) return r;
    // The clamp comes before the cast because a float beyond the int range has no defined
    // conversion; it also leaves room for the margin and the sums below.
    auto cut = [&](float v) { return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f))); };
    r = {cut(lo[0]) - kMargin, cut(lo[1]) - kMargin, cut(hi[0]) + kMargin, cut(hi[1]) + kMargin};
    if (horizon || r.xMax - r.xMin > 2 * kMaxSpan || r.yMax - r.yMin > 2 * kMaxSpan) {
        // A range from 0 to 3000 has its centre at 1500 and becomes 988 to 2012. A range already
        // narrower than the limit is left as it is.
        int cx = (r.xMin + r.xMax) / 2, cy = (r.yMin + r.yMax) / 2;
        r.xMin = std::max(r.xMin, cx - kMaxSpan);
        r.xMax = std::min(r.xMax, cx + kMaxSpan);
        r.yMin = std::max(r.yMin, cy - kMaxSpan);
        r.yMax = std::min(r.yMax, cy + kMaxSpan);
    }
    return r;
}

// Refills one chunk's cache by asking the tile in each filled cell for its data. Tile data, the
// map's colour and the grid geometry are baked in here, so a later change to them shows only once
// the chunk is built again.
void TilemapRenderer::Build(Tilemap& map, Tilemap::ChunkKey, const Tilemap::Chunk& chunk, int cx, int cy, int z,
                            Built& out) {
    ++builds_;
    if (auto* dev = engine().Find<GraphicsDevice>()) ++dev->stats().meshBuilds;
    out.version = chunk.version;
    // Only the vertices are cleared; the batches stay, so their GPU buffers can be used again for
    // the same textures.
    for (auto& b : out.batches) b.vertices.Clear();
    out.animated.clear();
    GridGeometry g = map.geometry();
    for (int i = 0; i < Tilemap::kChunk * Tilemap::kChunk; ++i) {
        std::uint16_t slot = chunk.cells[static_cast<std::size_t>(i)];
        if (!slot) continue;
        // Reverses the map's index: in chunk (1, 0), i = 65 gives x = 32 + 1 = 33 and y = 2.
        Vector3Int cell{cx * Tilemap::kChunk + i % Tilemap::kChunk, cy * Tilemap::kChunk + i / Tilemap::kChunk, z};
        TileBase* tile = map.PaletteTile(slot);
        TileData data;
        tile->GetTileData(cell, &map, data);
        glm::mat4 m = data.transform;
        // The cell's matrix replaces the tile's rather than combining with it, and a locked tile
        // ignores it.
        if (!(data.flags & tile_flags::LockTransform)) {
            auto it = chunk.matrices.find(static_cast<std::uint16_t>(i));
            if (it != chunk.matrices.end()) m = it->second;
        }
        Vector3 anchor = g.layout == CellLayout::Hexagon ? g.CellToLocal(cell)
                                                         : g.CellToLocalInterpolated(Vector3(cell) + map.tileAnchor);
        // The matrix acts before the move to the anchor, so a turned tile spins in place instead
        // of swinging around the map's origin.
        glm::mat4 place = glm::translate(glm::mat4(1), anchor) * m;
        std::uint32_t color = PackColor(Mul(data.color, map.color));
        TileAnimationData anim;
        // An animated tile skips the static batches, so its plain sprite is not drawn. Empty frame
        // lists are turned away here, which DrawAlone relies on when it divides by the frame
        // count.
        if (tile->GetTileAnimationData(cell, &map, anim) && !anim.animatedSprites.empty()) {
            out.animated.push_back(
                {place, std::move(anim.animatedSprites), anim.animationSpeed, anim.animationStartTime, color});
            continue;
        }
        if (!data.sprite) continue;
        auto tex = data.sprite->texture();
        auto b = std::find_if(out.batches.begin(), out.batches.end(), [&](const Batch& x) { return x.texture == tex; });
        if (b == out.batches.end()) {
            out.batches.push_back(Batch{tex, {}, std::make_unique<GpuBuffer>(), 0});
            b = out.batches.end() - 1;
        }
        AppendSpriteQuad(b->vertices, *data.sprite, place, color);
        // Zero marks the vertices as not uploaded, as in a new batch; DrawAlone uploads when this
        // differs from the live generation.
        b->uploadedGen = 0;
    }
    // Drops batches whose texture no tile in the chunk uses any more, along with their buffers.
    std::erase_if(out.batches, [](const Batch& b) { return b.vertices.indices.empty(); });
}

// Returns pointers into the cache. They survive insertions, since an unordered map does not move
// its elements, but an entry erased by a later call takes its pointer with it.
std::vector<const TilemapRenderer::Built*> TilemapRenderer::Prepare(const glm::mat4& vp) {
    visible_.clear();
    auto* map = sceneObject()->GetComponent<Tilemap>();
    if (!map) return visible_;
    auto frame = engine().time().frameCount;
    GridGeometry g = map->geometry();
    CellRange r = VisibleCells(vp, transform()->localToWorldMatrix(), g);
    if (r.xMax >= r.xMin && r.yMax >= r.yMin && map->tileCount() > 0) {
        int c0 = Tilemap::ChunkOf(r.xMin), c1 = Tilemap::ChunkOf(r.xMax);
        int d0 = Tilemap::ChunkOf(r.yMin), d1 = Tilemap::ChunkOf(r.yMax);
        // The map keeps one plane of chunks per z in use; the map's own plane is z = 0.
        for (int cy = d0; cy <= d1; ++cy) {
            for (int cx = c0; cx <= c1; ++cx) {
                auto key = Tilemap::KeyOf(cx, cy, 0);
                const auto* chunk = map->FindChunk(key);
                if (!chunk) {
                    // The map drops a chunk when its last tile goes, so its cached vertices must
                    // go too.
                    built_.erase(key);
                    continue;
                }
                Built& b = built_[key];
                if (b.version != chunk->version) Build(*map, key, *chunk, cx, cy, 0, b);
                // Stamping the frame also protects the entry from the clean-up below, which would
                // otherwise leave a dangling pointer in the list.
                b.lastSeen = frame;
                visible_.push_back(&b);
            }
        }
    }
    std::erase_if(built_, [&](const auto& kv) { return frame - kv.second.lastSeen > kKeepFrames; });
    return visible_;
}

void TilemapRenderer::DrawAlone(const glm::mat4& vp) {
    // Runs before the device check, so chunks are built and aged even when there is no context to
    // draw with.
    auto chunks = Prepare(vp);
    auto* dev = engine().Find<GraphicsDevice>();
    if (!dev || !dev->hasContext()) return;
    Material* mat = material_ ? material_.get() : Material::Default().get();
    glm::mat4 mvp = vp * transform()->localToWorldMatrix();
    auto gen = GraphicsDevice::LiveGeneration();
    double now = engine().time().time;
    VertexList moving;
    Texture* movingTex = nullptr;
    for (const Built* cb : chunks) {
        auto* b = const_cast<Built*>(cb);
        for (auto& batch : b->batches) {
            // The vertices are kept in memory after upload, so a new generation needs only another
            // upload, not a rebuild.
            if (batch.uploadedGen != gen) {
                batch.gpu->Upload(batch.vertices.vertices, batch.vertices.indices);
                batch.uploadedGen = gen;
            }
            dev->Draw(*batch.gpu, 0, batch.gpu->indexCount(), mat, batch.texture.get(), mvp);
        }
        for (auto& a : b->animated) {
            auto n = static_cast<long>(a.frames.size());
            long f = static_cast<long>(std::floor((now - a.start) * a.speed));
            // The second step lifts negative remainders: half a second before the start at speed
            // 2, f is -1, and with 4 frames that becomes frame 3.
            f = ((f % n) + n) % n;
            const auto& sprite = a.frames[static_cast<std::size_t>(f)];
            if (!sprite) continue;
            Texture* tex = sprite->texture().get();
            // Quads gather while neighbours share a texture; a different one draws what has
            // gathered first. The last run is drawn after the loop.
            if (tex != movingTex && !moving.indices.empty()) {
                dev->DrawImmediate(moving, mat, movingTex, mvp);
                moving.Clear();
            }
            movingTex = tex;
            AppendSpriteQuad(moving, *sprite, a.place, a.color);
        }
    }
    if (!moving.indices.empty()) dev->DrawImmediate(moving, mat, movingTex, mvp);
}

}  // namespace engine
