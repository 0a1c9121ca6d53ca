#pragma once
// A tile map: a sparse set of cells in chunks of 32 x 32, each cell naming a shared tile asset, with an optional
// per-cell matrix. The map asks a tile for its data and animation when a chunk holding it is built, that is when
// the chunk is first seen by a camera after a change or a refresh; a change marks only its own chunk.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile.h"

namespace engine {

class Tilemap : public Component {
    VANTOR_CLASS(Tilemap, Component, "Engine.Tilemaps.Tilemap")

  public:
    static constexpr int kChunk = 32;
    using ChunkKey = std::uint64_t;
    struct Chunk {
        std::array<std::uint16_t, kChunk * kChunk> cells{};  // palette index + 1; 0 is empty
        std::unordered_map<std::uint16_t, glm::mat4> matrices;
        int count = 0;
        std::uint32_t version = 1;
    };

    /// The grid on this object or above it, or null.
    Grid* layoutGrid() const;
    GridGeometry geometry() const;
    Vector3 cellSize() const { return geometry().cellSize; }

    std::shared_ptr<TileBase> GetTile(Vector3Int cell) const;
    /// Puts a tile in a cell (null clears it); the cell's matrix is reset.
    void SetTile(Vector3Int cell, const std::shared_ptr<TileBase>& tile);
    bool HasTile(Vector3Int cell) const { return Find(cell) != 0; }
    /// Sets the matrix of the tile in a cell (nothing on an empty cell).
    void SetTransformMatrix(Vector3Int cell, const glm::mat4& m);
    /// The cell's own matrix, or the identity.
    glm::mat4 GetTransformMatrix(Vector3Int cell) const;
    /// Asks the tile of one cell again when it is next drawn.
    void RefreshTile(Vector3Int cell);
    void RefreshAllTiles();
    void ClearAllTiles();
    int tileCount() const { return tiles_; }

    Vector3 CellToLocal(Vector3Int cell) const { return geometry().CellToLocal(cell); }
    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3Int WorldToCell(Vector3 world) const;
    Vector3Int LocalToCell(Vector3 local) const { return geometry().LocalToCell(local); }
    Vector3 GetCellCenterWorld(Vector3Int cell) const;
    /// Where in its cell a tile's sprite pivot sits, in cells.
    Vector3 tileAnchor{0.5f, 0.5f, 0};
    Color color{1, 1, 1, 1};

    static ChunkKey KeyOf(int cx, int cy, int z);
    static int ChunkOf(int v) { return v >= 0 ? v / kChunk : -((-v - 1) / kChunk) - 1; }
    const Chunk* FindChunk(ChunkKey k) const;
    const std::unordered_map<ChunkKey, Chunk>& chunks() const { return chunks_; }
    /// The tile asset of a palette slot (as chunks store them).
    TileBase* PaletteTile(std::uint16_t slot) const { return palette_[slot - 1u].get(); }

  private:
    std::uint16_t Find(Vector3Int cell) const;
    std::uint16_t Acquire(const std::shared_ptr<TileBase>& t);
    void ReleaseSlot(std::uint16_t slot);

    std::unordered_map<ChunkKey, Chunk> chunks_;
    std::vector<std::shared_ptr<TileBase>> palette_;
    std::vector<std::uint32_t> paletteRefs_;
    std::unordered_map<const TileBase*, std::uint16_t> slots_;
    std::vector<std::uint16_t> freeSlots_;
    int tiles_ = 0;
};

template <class C>
void Tilemap::Describe(C& c) {
    c.Field("tileAnchor", &Tilemap::tileAnchor);
    c.Field("color", &Tilemap::color);
    c.Property("layoutGrid", &Tilemap::layoutGrid);
    c.Property("cellSize", &Tilemap::cellSize);
    c.Method("GetTile", &Tilemap::GetTile);
    c.Method("SetTile", &Tilemap::SetTile);
    c.Method("HasTile", &Tilemap::HasTile);
    c.Method("RefreshTile", &Tilemap::RefreshTile);
    c.Method("RefreshAllTiles", &Tilemap::RefreshAllTiles);
    c.Method("ClearAllTiles", &Tilemap::ClearAllTiles);
    c.Method("CellToLocal", &Tilemap::CellToLocal);
    c.Method("CellToWorld", &Tilemap::CellToWorld);
    c.Method("WorldToCell", &Tilemap::WorldToCell);
    c.Method("LocalToCell", &Tilemap::LocalToCell);
    c.Method("GetCellCenterWorld", &Tilemap::GetCellCenterWorld);
}

}  // namespace engine
