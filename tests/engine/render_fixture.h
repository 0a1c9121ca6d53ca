#pragma once
// Pixels of the screen for tests that draw headless.
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/graphics_device.h"

namespace test {

inline std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

/// The colour at a screen pixel (from the bottom left) as 0xRRGGBB.
inline std::uint32_t PixelAt(engine::Engine& e, int x, int y) {
    auto px = e.Get<engine::GraphicsDevice>().ReadPixels(x, y, 1, 1);
    return Rgb(px[0], px[1], px[2]);
}

}  // namespace test
