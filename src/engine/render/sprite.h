#pragma once
// A sprite: a rectangle of a texture with a pivot, a size in world units and a nine-slice border.
#include <memory>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite : public Object {
    VANTOR_CLASS(Sprite, Object, "Engine.Sprite")

  public:
    Sprite() = default;
    /// `rect` in texture pixels; `pivot` normalised within it; `border` left, bottom, right, top in pixels.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100, Vector4 border = Vector4(0));
    /// The whole texture as a sprite with a centred pivot.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    std::shared_ptr<Texture2D> texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Rect textureRect() const { return rect_; }
    /// Pivot in pixels from the rectangle's corner (as scripts read it).
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    Vector2 normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return ppu_; }
    Vector4 border() const { return border_; }
    /// Texture coordinates of the rectangle: min x, min y, max x, max y.
    Vector4 uv() const;

  private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float ppu_ = 100;
    Vector4 border_{0};
};

template <class C>
void Sprite::Describe(C& c) {
    c.Static("Create", &Sprite::Create, Defaults(100.f, Vector4(0)));
    c.Property("name", &Sprite::name, &Sprite::SetName);
    c.Property("texture", &Sprite::texture);
    c.Property("rect", &Sprite::rect);
    c.Property("textureRect", &Sprite::textureRect);
    c.Property("pivot", &Sprite::pivot);
    c.Property("pixelsPerUnit", &Sprite::pixelsPerUnit);
    c.Property("border", &Sprite::border);
}

}  // namespace engine
