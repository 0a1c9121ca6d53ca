/*
 * Stores tiles sparsely: a cell leads to a chunk key and an index within the chunk, where a 16-bit
 * slot names an entry in a shared palette. Palette entries are counted by the cells that use them
 * and their slots are reused once free. Edits and refreshes raise the chunk's version, which the
 * renderer compares with the one it built from. Positions use the geometry of the grid found on or
 * above the object, but the map's own transform.
 */
#include "engine/tilemap/tilemap.h"

#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
// Chunks floor, so the result stays in 0..31 for negative cells: -1 lies in chunk -1, and -1 + 32
// is 31.
int Local(int v) {
    return v - Tilemap::ChunkOf(v) * Tilemap::kChunk;
}
// Row by row: cell (33, 2) has local x 1 and y 2, so index 2 * 32 + 1 = 65. The renderer reverses
// this when it builds.
std::uint16_t IndexIn(Vector3Int c) {
    return static_cast<std::uint16_t>(Local(c.y) * Tilemap::kChunk + Local(c.x));
}
}  // namespace

Tilemap::ChunkKey Tilemap::KeyOf(int cx, int cy, int z) {
    // 24 bits a chunk axis and 16 bits of z reach far past any map.
    auto u = [](int v, int bits) {
        // Masking keeps a negative number inside its field: chunk -1 becomes 0xffffff, where its
        // sign bits would otherwise fill the fields above.
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)) & ((1ull << bits) - 1);
    };
    return u(cx, 24) | (u(cy, 24) << 24) | (u(z, 16) << 48);
}

const Tilemap::Chunk* Tilemap::FindChunk(ChunkKey k) const {
    auto it = chunks_.find(k);
    return it == chunks_.end() ? nullptr : &it->second;
}

Grid* Tilemap::layoutGrid() const {
    return sceneObject()->GetComponentInParent<Grid>();
}

GridGeometry Tilemap::geometry() const {
    auto* g = layoutGrid();
    // Without a grid the map falls back to rectangular 1 x 1 cells with no gap.
    return g ? g->geometry() : GridGeometry{};
}

std::uint16_t Tilemap::Find(Vector3Int c) const {
    auto* ch = FindChunk(KeyOf(ChunkOf(c.x), ChunkOf(c.y), c.z));
    return ch ? ch->cells[IndexIn(c)] : 0;
}

std::shared_ptr<TileBase> Tilemap::GetTile(Vector3Int cell) const {
    auto s = Find(cell);
    return s ? palette_[s - 1u] : nullptr;
}

// Tiles are matched by address, not content, and each call adds one reference for the cell about
// to hold the slot.
std::uint16_t Tilemap::Acquire(const std::shared_ptr<TileBase>& t) {
    if (auto it = slots_.find(t.get()); it != slots_.end()) {
        ++paletteRefs_[it->second - 1u];
        return it->second;
    }
    std::uint16_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        palette_[slot - 1u] = t;
        paletteRefs_[slot - 1u] = 1;
    } else {
        // Slots are 16 bits wide and start at 1, as 0 means an empty cell, so the palette has to
        // stay within that range.
        if (palette_.size() >= 0xfffe) throw std::length_error("Tilemap: too many different tiles");
        palette_.push_back(t);
        paletteRefs_.push_back(1);
        slot = static_cast<std::uint16_t>(palette_.size());
    }
    slots_[t.get()] = slot;
    return slot;
}

void Tilemap::ReleaseSlot(std::uint16_t slot) {
    if (--paletteRefs_[slot - 1u] != 0) return;
    // The look-up entry goes first because its key is read from the palette pointer, which the
    // next line drops.
    slots_.erase(palette_[slot - 1u].get());
    palette_[slot - 1u].reset();
    freeSlots_.push_back(slot);
}

void Tilemap::SetTile(Vector3Int cell, const std::shared_ptr<TileBase>& tile) {
    auto key = KeyOf(ChunkOf(cell.x), ChunkOf(cell.y), cell.z);
    auto idx = IndexIn(cell);
    auto it = chunks_.find(key);
    if (it == chunks_.end()) {
        if (!tile) return;
        it = chunks_.emplace(key, Chunk{}).first;
    }
    Chunk& ch = it->second;
    std::uint16_t old = ch.cells[idx];
    // The new tile is taken before the old one is released, so putting the same tile back moves
    // its count from 1 to 2 to 1 and never frees its slot.
    std::uint16_t fresh = tile ? Acquire(tile) : 0;
    if (old) ReleaseSlot(old);
    ch.cells[idx] = fresh;
    ch.matrices.erase(idx);
    ch.count += (fresh ? 1 : 0) - (old ? 1 : 0);
    tiles_ += (fresh ? 1 : 0) - (old ? 1 : 0);
    ++ch.version;
    // Erasing must come last, since ch refers into the erased entry.
    if (ch.count == 0) chunks_.erase(it);
}

void Tilemap::SetTransformMatrix(Vector3Int cell, const glm::mat4& m) {
    auto it = chunks_.find(KeyOf(ChunkOf(cell.x), ChunkOf(cell.y), cell.z));
    if (it == chunks_.end()) return;
    auto idx = IndexIn(cell);
    // An empty cell takes no matrix, so a tile placed there later starts without one.
    if (!it->second.cells[idx]) return;
    it->second.matrices[idx] = m;
    ++it->second.version;
}

glm::mat4 Tilemap::GetTransformMatrix(Vector3Int cell) const {
    auto* ch = FindChunk(KeyOf(ChunkOf(cell.x), ChunkOf(cell.y), cell.z));
    if (!ch) return glm::mat4(1);
    auto it = ch->matrices.find(IndexIn(cell));
    return it == ch->matrices.end() ? glm::mat4(1) : it->second;
}

void Tilemap::RefreshTile(Vector3Int cell) {
    auto it = chunks_.find(KeyOf(ChunkOf(cell.x), ChunkOf(cell.y), cell.z));
    if (it == chunks_.end()) return;
    // Nothing stored changes; the new version alone makes the renderer ask the tiles again, for
    // the whole chunk rather than this cell.
    ++it->second.version;
}

void Tilemap::RefreshAllTiles() {
    for (auto& [k, ch] : chunks_) ++ch.version;
}

void Tilemap::ClearAllTiles() {
    // Chunks hold slot numbers into the palette, so both must be emptied together with the counts
    // and free list.
    chunks_.clear();
    palette_.clear();
    paletteRefs_.clear();
    slots_.clear();
    freeSlots_.clear();
    tiles_ = 0;
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
    return transform()->TransformPoint(CellToLocal(cell));
}
Vector3Int Tilemap::WorldToCell(Vector3 world) const {
    return LocalToCell(transform()->InverseTransformPoint(world));
}
Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
    auto g = geometry();
    Vector3 local = g.CellToLocal(cell);
    // The point returned is the tile anchor, which is the middle of the cell only at its default
    // of (0.5, 0.5); hexagons ignore the anchor.
    if (g.layout != CellLayout::Hexagon) local = g.CellToLocalInterpolated(Vector3(cell) + tileAnchor);
    return transform()->TransformPoint(local);
}

}  // namespace engine
