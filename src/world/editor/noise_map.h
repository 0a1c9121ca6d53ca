#pragma once
// A fractal-noise height map: octaves of gradient noise, normalised so that the lowest sample is 0 and the
// highest 1.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace vantor::editor {

struct NoiseMap {
    int width = 0;
    int height = 0;
    std::vector<float> values;  // row after row: [x + y * width]
    float at(int x, int y) const { return values[static_cast<std::size_t>(x + y * width)]; }
};

class Noise {
  public:
    /// Empty for a zero or negative size. A scale of zero or less stands for 0.0001.
    static NoiseMap GenerateNoiseMap(int mapWidth, int mapHeight, std::int32_t seed, float scale, int octaves,
                                     float persistance, float lacunarity, engine::Vector2 offset);
};

}  // namespace vantor::editor
