#pragma once
// Two-dimensional gradient noise in [0, 1], the same for the same point on every run and platform.
namespace engine {

/// Smooth noise of (x, y) in [0, 1]; whole-number points give 0.5.
float PerlinNoise(float x, float y);

}  // namespace engine
