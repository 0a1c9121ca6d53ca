/*
 * Produces repeatable smooth 2D noise in [0, 1]: each corner of the unit cell around the point
 * gets a gradient through the permutation table, and the four contributions are blended with faded
 * weights.
 */
#include "engine/animation/perlin_noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A fixed shuffle of 0..255, doubled so that lookups need no wrap.
const std::array<std::uint8_t, 512>& Permutation() {
    // Built once, on first use. The fixed starting value gives the same order on every run, and
    // swapping keeps each of 0..255 exactly once per half.
    static const auto table = [] {
        std::array<std::uint8_t, 512> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        std::uint32_t s = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            s = s * 1664525u + 1013904223u;
            auto j = static_cast<std::size_t>((s >> 8) % static_cast<std::uint32_t>(i + 1));
            std::swap(p[static_cast<std::size_t>(i)], p[j]);
        }
        for (std::size_t i = 0; i < 256; ++i) p[i + 256] = p[i];
        return p;
    }();
    return table;
}

float Fade(float t) {
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
    // without creases.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Grad(std::uint8_t h, float x, float y) {
    switch (h & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    const auto& p = Permutation();
    float fx = std::floor(x), fy = std::floor(y);
    // Floor and mask also handle negatives: x = -0.25 gives cell 255 and dx 0.75. The pattern
    // repeats every 256 units.
    auto xi = static_cast<std::size_t>(static_cast<std::int64_t>(fx) & 255);
    auto yi = static_cast<std::size_t>(static_cast<std::int64_t>(fy) & 255);
    float dx = x - fx, dy = y - fy;
    float u = Fade(dx), v = Fade(dy);
    // The largest index is 255 + 255 + 1 = 511, the table's last entry.
    auto aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    float x1 = Grad(aa, dx, dy) + (Grad(ba, dx - 1, dy) - Grad(aa, dx, dy)) * u;
    float x2 = Grad(ab, dx, dy - 1) + (Grad(bb, dx - 1, dy - 1) - Grad(ab, dx, dy - 1)) * u;
    float n = x1 + (x2 - x1) * v;  // about [-1, 1]
    // At whole-number coordinates n is 0, so the result is 0.5.
    return std::clamp(0.5f + 0.5f * n, 0.f, 1.f);
}

}  // namespace engine
