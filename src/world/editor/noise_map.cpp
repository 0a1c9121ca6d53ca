/*
 * Builds a height map by summing octaves of Perlin noise for each cell and rescaling the result to
 * 0..1. The shifts of all octaves are drawn first, then the raw sums are stored while their bounds
 * are tracked, and normalisation comes last because it needs the bounds of the finished map. The
 * generator is local and seeded on each call, so equal arguments draw equal shifts.
 */
#include "world/editor/noise_map.h"

#include <limits>
#include <random>

#include "engine/animation/perlin_noise.h"

namespace vantor::editor {

NoiseMap Noise::GenerateNoiseMap(int mapWidth, int mapHeight, std::int32_t seed, float scale, int octaves,
                                 float persistance, float lacunarity, engine::Vector2 offset) {
    NoiseMap map;
    if (mapWidth <= 0 || mapHeight <= 0) return map;
    map.width = mapWidth;
    map.height = mapHeight;
    map.values.assign(static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(mapHeight), 0.f);

    // Our own draw from the seeded generator, so that a seed gives the same map with any standard library.
    std::mt19937 gen(static_cast<std::uint32_t>(seed));
    std::vector<engine::Vector2> shifts;
    for (int i = 0; i < octaves; ++i) {
        // Separate statements fix the order of the draws, x before y. Each gives a whole number
        // from -100000 to 99999 before the offset is added.
        float sx = static_cast<float>(static_cast<std::int64_t>(gen() % 200000u) - 100000) + offset.x;
        float sy = static_cast<float>(static_cast<std::int64_t>(gen() % 200000u) - 100000) + offset.y;
        shifts.push_back({sx, sy});
    }
    if (scale <= 0) scale = 0.0001f;
    // Integer halves make scaling zoom about the middle cell: a width of 5 gives 2, so x runs from
    // -2 to 2.
    float hw = static_cast<float>(mapWidth / 2), hh = static_cast<float>(mapHeight / 2);
    float hi = std::numeric_limits<float>::lowest(), lo = std::numeric_limits<float>::max();
    for (int y = 0; y < mapHeight; ++y) {
        for (int x = 0; x < mapWidth; ++x) {
            float amplitude = 1, frequency = 1, h = 0;
            for (const auto& s : shifts) {
                float sx = (static_cast<float>(x) - hw) / scale * frequency + s.x;
                float sy = (static_cast<float>(y) - hh) / scale * frequency + s.y;
                // A noise value of 0.5 adds nothing, so an octave can lower the height as well as
                // raise it.
                h += (engine::PerlinNoise(sx, sy) * 2 - 1) * amplitude;
                amplitude *= persistance;
                frequency *= lacunarity;
            }
            map.values[static_cast<std::size_t>(x + y * mapWidth)] = h;
            // Both bounds, for every sample: the first sample is the lowest and the highest so far.
            if (h > hi) hi = h;
            if (h < lo) lo = h;
        }
    }
    // A flat map, such as one with no octaves, has equal bounds and becomes all zeros instead of
    // dividing by zero.
    for (float& v : map.values) v = hi > lo ? engine::Clamp01((v - lo) / (hi - lo)) : 0.f;
    return map;
}

}  // namespace vantor::editor
