#pragma once
// The vertex every batch draws: position, packed colour, texture coordinate.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// A colour of four bytes, packed r, g, b, a in memory order.
inline std::uint32_t PackColor(Color c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}
inline Color UnpackColor(std::uint32_t p) {
    auto f = [&](int s) { return static_cast<float>((p >> s) & 0xffu) / 255.f; };
    return {f(0), f(8), f(16), f(24)};
}

struct Vertex {
    glm::vec3 position{0};
    std::uint32_t color = 0xffffffffu;
    glm::vec2 uv{0};
};

/// Vertices and triangles in one list pair (what graphics fill and mesh effects edit).
struct VertexList {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Vertices and triangle corners (which count vertices from 0).
    template <class C>
    static void Describe(C& c) {
        c.Field("vertices", &VertexList::vertices);
        c.Field("indices", &VertexList::indices);
    }
    /// Adds a quad from four corners (bottom left, top left, top right, bottom right).
    void AddQuad(const Vertex& bl, const Vertex& tl, const Vertex& tr, const Vertex& br) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {bl, tl, tr, br});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
};

}  // namespace engine
