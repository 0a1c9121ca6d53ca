#pragma once
// A surface encoded as PNG in memory, for building image assets in tests. Encoding through a file would need a
// name of its own per process: tests run side by side.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vantor::test {

inline std::vector<std::uint8_t> PngBytes(SDL_Surface* s) {
    // Room for the pixels stored without compression, and the chunks around them.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(s->w) * s->h * 5 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    const bool ok = IMG_SavePNG_RW(s, rw, 0) == 0;
    const auto n = SDL_RWtell(rw);
    SDL_RWclose(rw);
    if (!ok || n <= 0) throw std::runtime_error(std::string("PNG not encoded: ") + SDL_GetError());
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace vantor::test
