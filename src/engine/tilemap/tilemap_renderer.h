#pragma once
// Draws a tile map: only the chunks that the drawing camera sees, each built once into vertices per texture and
// rebuilt only when its cells changed or were refreshed. Animated cells are drawn each frame from their frames.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/graphics_device.h"
#include "engine/render/renderers.h"
#include "engine/tilemap/tilemap.h"

namespace engine {

class TilemapRenderer : public Renderer {
    VANTOR_CLASS(TilemapRenderer, Renderer, "Engine.Tilemaps.TilemapRenderer")

  public:
    struct Batch {
        std::shared_ptr<Texture2D> texture;
        VertexList vertices;
        std::unique_ptr<GpuBuffer> gpu;
        std::uint64_t uploadedGen = 0;
    };
    struct Animated {
        glm::mat4 place{1};
        std::vector<std::shared_ptr<Sprite>> frames;
        float speed = 1, start = 0;
        std::uint32_t color = 0xffffffffu;
    };
    struct Built {
        std::uint32_t version = 0;
        std::int64_t lastSeen = 0;
        std::vector<Batch> batches;
        std::vector<Animated> animated;
    };
    struct CellRange {
        int xMin = 0, yMin = 0, xMax = -1, yMax = -1;
    };

    void DrawAlone(const glm::mat4& viewProjection) override;
    /// Builds what `viewProjection` sees and returns the chunks to draw (what DrawAlone draws).
    std::vector<const Built*> Prepare(const glm::mat4& viewProjection);
    /// The cells of the map plane that a view sees (in the map's cells, widened by a margin).
    static CellRange VisibleCells(const glm::mat4& viewProjection, const glm::mat4& model, const GridGeometry& g);
    /// Chunk builds since the renderer was made.
    int chunkBuilds() const { return builds_; }

  private:
    void Build(Tilemap& map, Tilemap::ChunkKey key, const Tilemap::Chunk& chunk, int cx, int cy, int z, Built& out);
    std::unordered_map<Tilemap::ChunkKey, Built> built_;
    std::vector<const Built*> visible_;
    int builds_ = 0;
};

template <class C>
void TilemapRenderer::Describe(C&) {}

/// The four corners of one sprite quad placed by `place` (bottom left, top left, top right, bottom right).
void AppendSpriteQuad(VertexList& out, const Sprite& sprite, const glm::mat4& place, std::uint32_t color);

}  // namespace engine
