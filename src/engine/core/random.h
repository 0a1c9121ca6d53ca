#pragma once
// The engine's pseudo-random generator: seeded from the cryptographic random source, or from a fixed seed (tests).
#include <cstdint>
#include <random>

#include "engine/core/engine.h"

namespace engine {

class Random : public Service {
  public:
    explicit Random(Engine&);
    void Seed(std::uint32_t seed) { gen_.seed(seed); }
    /// [min, max) for integers; min when the range is empty.
    int Range(int min, int max);
    /// [min, max] for floats.
    float Range(float min, float max);
    std::mt19937& generator() { return gen_; }

  private:
    std::mt19937 gen_;
};

/// Four bytes of the operating system's cryptographic random source, little-endian.
std::uint32_t SecureRandom32();

}  // namespace engine
