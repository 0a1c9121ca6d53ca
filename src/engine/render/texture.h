#pragma once
// Textures: pixels kept on the CPU side (RGBA, rows from the bottom) and uploaded when first drawn or changed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class WrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Object {
    VANTOR_CLASS(Texture, Object, "Engine.Texture")

  public:
    ~Texture() override;
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }
    int filterMode() const { return static_cast<int>(filter_); }
    void SetFilterMode(int m);
    int wrapMode() const { return static_cast<int>(wrap_); }
    void SetWrapMode(int m);

    /// The GL name, uploading first when the pixels changed. Needs a current context.
    virtual std::uint32_t Bind();
    /// The number of uploads so far (budget checks).
    int uploads() const { return uploads_; }

  protected:
    void ReleaseGl();
    std::string name_;
    int width_ = 0, height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    std::uint32_t gl_ = 0;
    std::uint64_t glGeneration_ = 0;
    bool samplerDirty_ = true;
    int uploads_ = 0;
};

class Texture2D : public Texture {
    VANTOR_CLASS(Texture2D, Texture, "Engine.Texture2D")

  public:
    Texture2D() = default;
    Texture2D(int w, int h);
    /// Decodes PNG or JPEG bytes; throws with the fault on a broken file.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, const std::string& name);
    /// A 1×1 texture of one colour.
    static std::shared_ptr<Texture2D> Solid(Color c);

    void Resize(int w, int h);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    /// Raw RGBA bytes, rows from the bottom.
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    std::span<std::uint8_t> mutablePixels() {
        dirty_ = true;
        return pixels_;
    }
    /// Replaces a block of pixels (RGBA rows from the bottom); marks the texture for upload.
    void SetBlock(int x, int y, int w, int h, std::span<const std::uint8_t> rgba);
    /// Sends changed pixels on the next draw.
    void Apply() { dirty_ = true; }
    bool LoadImage(const std::string& bytes);

    std::uint32_t Bind() override;

  private:
    std::vector<std::uint8_t> pixels_;
    bool dirty_ = true;
};

template <class C>
void Texture::Describe(C& c) {
    c.Property("name", &Texture::name, &Texture::SetName);
    c.Property("width", &Texture::width);
    c.Property("height", &Texture::height);
    c.Property("filterMode", &Texture::filterMode, &Texture::SetFilterMode);
    c.Property("wrapMode", &Texture::wrapMode, &Texture::SetWrapMode);
}

template <class C>
void Texture2D::Describe(C& c) {
    c.template Constructor<int, int>();
    c.Method("GetPixel", &Texture2D::GetPixel);
    c.Method("SetPixel", &Texture2D::SetPixel);
    c.Method("Apply", &Texture2D::Apply);
    c.Method("Resize", &Texture2D::Resize);
    c.Method("LoadImage", &Texture2D::LoadImage);
}

}  // namespace engine
