/*
 * Keeps texture pixels in memory and mirrors them to GL on demand. Edits only change the bytes and
 * raise a flag; Bind then uploads the pixels and afterwards lets the base class apply filter and
 * wrap settings. Because the pixels stay in memory, a texture can be made before a context exists
 * and uploaded again after the context is replaced.
 */
#include "engine/render/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <stdexcept>

#include "engine/render/gl.h"
#include "engine/render/graphics_device.h"

namespace engine {

Texture::~Texture() {
    ReleaseGl();
}

void Texture::ReleaseGl() {
    // In a later context the same number could name another texture, so it is deleted only in the
    // generation that made it.
    if (gl_ && GraphicsDevice::LiveGeneration() == glGeneration_) {
        GLuint t = gl_;
        glDeleteTextures(1, &t);
    }
    gl_ = 0;
}

void Texture::SetFilterMode(int m) {
    // Clamping keeps the cast within the enum: 7 becomes Trilinear, -1 becomes Point.
    filter_ = static_cast<FilterMode>(std::clamp(m, 0, 2));
    samplerDirty_ = true;
}
void Texture::SetWrapMode(int m) {
    wrap_ = static_cast<WrapMode>(std::clamp(m, 0, 1));
    samplerDirty_ = true;
}

// Touches the GL binding only when settings changed, so callers cannot count on the texture being
// bound afterwards and should use the returned name.
std::uint32_t Texture::Bind() {
    if (samplerDirty_ && gl_) {
        glBindTexture(GL_TEXTURE_2D, gl_);
        // Trilinear is treated like Bilinear, as only level 0 is uploaded. Setting the minifying
        // filter matters: GL's default expects mipmaps and would leave the texture incomplete.
        GLint f = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        GLint w = wrap_ == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        samplerDirty_ = false;
    }
    return gl_;
}

Texture2D::Texture2D(int w, int h) {
    Resize(w, h);
}

void Texture2D::Resize(int w, int h) {
    width_ = std::max(w, 0);
    height_ = std::max(h, 0);
    // Old contents are not kept: everything becomes transparent black. Four bytes per pixel, so 2
    // by 3 takes 24; the cast comes first so that the product is not computed in int.
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    dirty_ = true;
}

std::shared_ptr<Texture2D> Texture2D::Solid(Color c) {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, c);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    // SDL reads from the caller's memory without copying it, and returns null for empty input,
    // which ends in the same exception as an unknown format.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Pictures are PNG or JPEG: the image library's other readers (vector art among them, which leaks on broken
    // files) never see the bytes of a bundle or a download.
    const char* type = !rw ? nullptr : IMG_isPNG(rw) ? "PNG" : IMG_isJPG(rw) ? "JPG" : nullptr;
    if (!type) {
        if (rw) SDL_RWclose(rw);
        throw std::runtime_error("not a readable image: neither PNG nor JPEG");
    }
    // The 1 hands `rw` over to be closed, on failure too, so it must not be closed again below.
    SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, type);
    if (!raw) throw std::runtime_error(std::string("not a readable image: ") + IMG_GetError());
    // On little-endian machines this packed format lies in memory as r, g, b, a, the order the
    // pixel array uses.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) throw std::runtime_error(std::string("cannot convert the image: ") + SDL_GetError());
    auto t = std::make_shared<Texture2D>(s->w, s->h);
    t->name_ = name;
    SDL_LockSurface(s);
    // Image rows run from the top; ours from the bottom.
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which may include padding, and copied one at a time. In a
        // picture of 3 rows, row 0 goes to row 2.
        const auto* src = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
        std::memcpy(&t->pixels_[static_cast<std::size_t>(s->h - 1 - y) * s->w * 4], src,
                    static_cast<std::size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return t;
}

bool Texture2D::LoadImage(const std::string& bytes) {
    try {
        // Decoding goes into a separate texture, so a failure leaves this one's pixels and size as
        // they were.
        auto t = Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, name_);
        width_ = t->width_;
        height_ = t->height_;
        pixels_ = std::move(t->pixels_);
        dirty_ = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {};
    // Reads outside the picture give the nearest edge pixel, whereas SetPixel ignores such
    // positions.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const auto* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, not 127.
    auto b = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.f + 0.5f); };
    p[0] = b(c.r), p[1] = b(c.g), p[2] = b(c.b), p[3] = b(c.a);
    dirty_ = true;
}

void Texture2D::SetBlock(int x, int y, int w, int h, std::span<const std::uint8_t> rgba) {
    // A block that does not fit is refused whole, not clipped, and so is one with too few bytes;
    // surplus bytes are ignored.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return;
    if (rgba.size() < static_cast<std::size_t>(w) * h * 4) return;
    for (int row = 0; row < h; ++row) {
        std::memcpy(&pixels_[(static_cast<std::size_t>(y + row) * width_ + x) * 4],
                    &rgba[static_cast<std::size_t>(row) * w * 4], static_cast<std::size_t>(w) * 4);
    }
    dirty_ = true;
}

std::uint32_t Texture2D::Bind() {
    if (gl_ && glGeneration_ != GraphicsDevice::LiveGeneration()) gl_ = 0;  // the context it lived in is gone
    if (!gl_) {
        GLuint t = 0;
        glGenTextures(1, &t);
        gl_ = t;
        glGeneration_ = GraphicsDevice::LiveGeneration();
        // A new GL name has neither pixels nor settings, so both must be sent.
        dirty_ = samplerDirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, gl_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Specifies the whole image anew, so the same GL name also serves after the size has
        // changed.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.empty() ? nullptr : pixels_.data());
        dirty_ = false;
        ++uploads_;
        if (auto* d = GraphicsDevice::Live()) ++d->stats().uploads;
    }
    // Must come last: the base class applies settings only once gl_ exists.
    return Texture::Bind();
}

}  // namespace engine
