#pragma once
// Interface graphics that build their own meshes or change the material of others: a polygon (filled or as an
// outline, with an optional border ring), an image drawn as a disc or a pie of its sprite, and the grey look.
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/render/texture.h"

namespace vantor {

/// Settings of a polygon mesh.
struct PolygonShape {
    bool fill = true;
    bool isBorder = false;
    engine::Color color{1, 1, 1, 1};
    engine::Color borderColor{0, 0, 0, 0};
    float thickness = 5;
    int sides = 3;
    float rotation = 0;
    float size = 0;
    float pivotX = 0.5f;
};

/// Fills `out` with the polygon; `distances` is made to hold sides + 1 values first (its last one the first).
/// Fewer than one side gives an empty mesh.
void BuildPolygon(const PolygonShape& s, std::vector<float>& distances, engine::VertexList& out);

class UIPolygon : public engine::Graphic {
    VANTOR_CLASS(UIPolygon, engine::Graphic, "UIPolygon")

  public:
    void Update() override;
    void DrawPolygon(int sides);
    void DrawPolygon(int sides, const std::vector<float>& distances);
    void DrawPolygon(int sides, const std::vector<float>& distances, float rotation);
    std::shared_ptr<engine::Texture> texture() const { return m_Texture; }
    void SetTexture(std::shared_ptr<engine::Texture> t);
    engine::Texture* mainTexture() const override { return m_Texture.get(); }

    bool fill = true;
    bool isBorder = false;
    engine::Color borderColor{0, 0, 0, 0};
    float thickness = 5;
    int sides = 3;
    float rotation = 0;
    std::vector<float> VerticesDistances{0, 0, 0};
    float size = 0;

  protected:
    void OnPopulateMesh(engine::VertexList& out) override;

  private:
    std::shared_ptr<engine::Texture> m_Texture;
};

template <class C>
void UIPolygon::Describe(C& c) {
    c.Method("DrawPolygon", static_cast<void (UIPolygon::*)(int)>(&UIPolygon::DrawPolygon));
    c.Method("DrawPolygon", static_cast<void (UIPolygon::*)(int, const std::vector<float>&)>(&UIPolygon::DrawPolygon));
    c.Method("DrawPolygon",
             static_cast<void (UIPolygon::*)(int, const std::vector<float>&, float)>(&UIPolygon::DrawPolygon));
    c.Field("fill", &UIPolygon::fill);
    c.Field("isBorder", &UIPolygon::isBorder);
    c.Field("borderColor", &UIPolygon::borderColor);
    c.Field("thickness", &UIPolygon::thickness);
    c.Field("sides", &UIPolygon::sides);
    c.Field("rotation", &UIPolygon::rotation);
    c.Field("VerticesDistances", &UIPolygon::VerticesDistances);
    c.Property("texture", &UIPolygon::texture, &UIPolygon::SetTexture);
    c.Property("mainTexture", [](UIPolygon& p) { return p.texture(); });
}

/// Settings of a disc or pie of a sprite.
struct DiscShape {
    engine::Rect rect;               // where it is drawn
    engine::Vector4 uv{0, 0, 1, 1};  // left, bottom, right, top
    engine::Color color{1, 1, 1, 1};
    float fillPercent = 1;
    int fillNum = 50;
};

/// A fan from the centre, from the positive x axis counter-clockwise; fewer than one segment gives nothing.
void BuildDisc(const DiscShape& s, engine::VertexList& out);

class TPImage : public engine::Image {
    VANTOR_CLASS(TPImage, engine::Image, "TPImage")

  public:
    const std::string& SpriteName() const { return m_SpriteName; }
    void SetSpriteName(const std::string& n) { m_SpriteName = n; }
    const std::string& SpriteAtlas() const { return m_SpriteAtlas; }
    /// A different atlas clears the sprite name.
    void SetSpriteAtlas(const std::string& a);

    bool m_useCircle = false;
    float fillPercent = 1;
    int fillNum = 50;

  protected:
    void OnPopulateMesh(engine::VertexList& out) override;

  private:
    std::string m_SpriteName, m_SpriteAtlas;
};

template <class C>
void TPImage::Describe(C& c) {
    c.Field("m_useCircle", &TPImage::m_useCircle);
    c.Field("fillPercent", &TPImage::fillPercent);
    c.Field("fillNum", &TPImage::fillNum);
    c.Field("m_SpriteName", &TPImage::m_SpriteName).NotScripted();
    c.Field("m_SpriteAtlas", &TPImage::m_SpriteAtlas).NotScripted();
    c.Property("SpriteAtlas", &TPImage::SpriteAtlas, &TPImage::SetSpriteAtlas);
    c.Property("SpriteName", &TPImage::SpriteName, &TPImage::SetSpriteName);
}

/// Turns any interface graphic grey and back.
class UIGray {
    VANTOR_STATIC_CLASS(UIGray, "UIGray")

  public:
    /// The shared grey material ("Custom/UIGray"), or none while that shader is missing.
    static std::shared_ptr<engine::Material> GrayMaterial();
    static void SetUIGray(engine::Graphic* graphic);
    static void Recovery(engine::Graphic* graphic);
};

template <class C>
void UIGray::Describe(C& c) {
    c.Static("SetUIGray", &UIGray::SetUIGray);
    c.Static("Recovery", &UIGray::Recovery);
}

}  // namespace vantor
