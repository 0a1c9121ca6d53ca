/*
 * Draws seeds from the system's random source and turns generator output into ranges.
 */
#include "engine/core/random.h"

#include <sys/random.h>

#include <stdexcept>

namespace engine {

std::uint32_t SecureRandom32() {
    unsigned char b[4];
    if (getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) throw std::runtime_error("no random source");
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

Random::Random(Engine&) : gen_(SecureRandom32()) {}

int Random::Range(int min, int max) {
    // An empty or reversed range returns min; past this check, max - 1 cannot fall below min.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // The distribution excludes its upper bound, so the next float above max is passed to let max
    // itself come up.
    return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1))(gen_);
}

}  // namespace engine
