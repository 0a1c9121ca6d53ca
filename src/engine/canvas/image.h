/*
 * Draws a sprite through the mesh that Graphic rebuilds on demand. Each setter stores its setting
 * and marks the mesh dirty; the next Rebuild reaches OnPopulateMesh, which picks the geometry by
 * type. Scripts see the enums as plain integers, and the setters clamp type and fill method to the
 * declared values.
 */
#pragma once
// An image of a sprite: simple (stretched), sliced (nine parts by the sprite's border) or filled (a share of it,
// horizontally, vertically or radially).
#include "engine/canvas/graphic.h"
#include "engine/render/sprite.h"

namespace engine {

// The numbers are repeated in the Enum tables of Describe and bound the clamps in SetType and
// SetFillMethod; change them together.
enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
    VANTOR_CLASS(Image, Graphic, "Engine.Image")

  public:
    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    int type() const { return static_cast<int>(type_); }
    void SetType(int t);
    int fillMethod() const { return static_cast<int>(fillMethod_); }
    void SetFillMethod(int m);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o);
    bool fillClockwise() const { return clockwise_; }
    void SetFillClockwise(bool c);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool c);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p);
    // A borrowed pointer, null without a sprite; the sprite holds the texture.
    Texture* mainTexture() const override;
    void SetNativeSize() override;
    bool Raycast(Vector2 screen, Camera* cam) const override;
    /// Pixels are transparent below this alpha for raycasts (0: the whole rectangle hits).
    float alphaHitTestMinimumThreshold = 0;

  protected:
    void OnPopulateMesh(VertexList& out) override;

  private:
    // Needs a sprite, which OnPopulateMesh checks before the call; Filled also works without one.
    void Sliced(VertexList& out, Rect r, Vector4 uv) const;
    void Filled(VertexList& out, Rect r, Vector4 uv) const;
    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    // For straight fills 1 means from the right or top, other values from the left or bottom;
    // radial fills take it as quarter turns.
    int fillOrigin_ = 0;
    bool clockwise_ = true;
    // Read by sliced images only: false leaves out the middle cell.
    bool fillCenter_ = true;
    // Applies to simple and filled images; a sliced one keeps the full rectangle.
    bool preserveAspect_ = false;
};

template <class C>
void Image::Describe(C& c) {
    c.Field("sprite", &Image::sprite_).NotScripted();
    c.Field("m_Type", &Image::type_).NotScripted();  // "type" names the component in scene files
    c.Property("sprite", &Image::sprite, &Image::SetSprite);
    // A second name for the same sprite: writing either one changes both.
    c.Property("overrideSprite", &Image::sprite, &Image::SetSprite);
    c.Property("type", &Image::type, &Image::SetType);
    c.Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod);
    c.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
    c.Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
    c.Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
    c.Property("fillCenter", &Image::fillCenter, &Image::SetFillCenter);
    c.Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
    // Open to scripts without a setter because it affects hit tests, not the mesh, so no rebuild
    // is due.
    c.Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
    c.Enum("Type", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    c.Enum("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
}

}  // namespace engine
