#pragma once
// Graphics: components that fill a mesh for the canvas. A graphic rebuilds its mesh only when marked dirty
// (its colour, its content or its size changed); mesh effects on the same object edit the mesh after it is filled.
#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/vertex.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

class Graphic : public Component {
    VANTOR_CLASS(Graphic, Component, "Engine.Graphic")

  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Color color() const { return color_; }
    void SetColor(Color c);
    bool raycastTarget = true;
    std::shared_ptr<Material> material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m);
    /// The texture the graphic draws with (white when none).
    virtual Texture* mainTexture() const { return nullptr; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    void SetVerticesDirty() { dirty_ = true; }
    void SetAllDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    /// Rebuilds the mesh when dirty; returns whether it did.
    bool Rebuild();
    const VertexList& mesh() const { return mesh_; }
    /// Changes each time the mesh is rebuilt.
    std::uint64_t version() const { return version_; }
    /// Position in its canvas's draw order, set by the canvas system.
    int depth() const { return depth_; }
    /// Sets the size to the natural size of the content.
    virtual void SetNativeSize() {}
    /// Whether a screen point hits (the rectangle, by default).
    virtual bool Raycast(Vector2 screen, class Camera* cam) const;
    void CrossFadeColor(Color target, float, bool, bool) { SetColor(target); }
    void CrossFadeAlpha(float alpha, float, bool);

  protected:
    /// Fills `out` in the object's local space.
    virtual void OnPopulateMesh(VertexList& out);

  private:
    friend class CanvasSystem;
    Color color_{1, 1, 1, 1};
    std::shared_ptr<Material> material_;
    VertexList mesh_;
    bool dirty_ = true;
    std::uint64_t version_ = 0;
    int depth_ = -1;
};

template <class C>
void Graphic::Describe(C& c) {
    c.Field("color", &Graphic::color_).NotScripted();  // stored; scripts go through the setter, which marks it dirty
    c.Property("color", &Graphic::color, &Graphic::SetColor);
    c.Field("raycastTarget", &Graphic::raycastTarget);
    c.Property("material", &Graphic::material, &Graphic::SetMaterial);
    c.Property("depth", &Graphic::depth);
    c.Property("canvas", &Graphic::canvas);
    c.Property("rectTransform", &Graphic::rectTransform);
    c.Method("SetVerticesDirty", &Graphic::SetVerticesDirty);
    c.Method("SetAllDirty", &Graphic::SetAllDirty);
    c.Method("SetNativeSize", &Graphic::SetNativeSize);
    c.Method("CrossFadeColor", &Graphic::CrossFadeColor);
    c.Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha);
}

/// An effect that edits the mesh of the graphic on its object (shadows, gradients, outlines).
class BaseMeshEffect : public Component {
    VANTOR_CLASS(BaseMeshEffect, Component, "Engine.BaseMeshEffect")

  public:
    void OnEnable() override { Dirty(); }
    void OnDisable() override { Dirty(); }
    virtual void ModifyMesh(VertexList&) {}
    /// The effect applied to a copy of a mesh: what scripts call, since a mesh crosses as a table by value.
    VertexList ModifiedMesh(VertexList mesh) {
        ModifyMesh(mesh);
        return mesh;
    }
    /// Asks the graphic to rebuild (call after changing a setting).
    void Dirty();
};

template <class C>
void BaseMeshEffect::Describe(C& c) {
    c.Method("ModifyMesh", &BaseMeshEffect::ModifiedMesh);
}

/// Fills its rectangle with one colour (or a texture): the raw image.
class RawImage : public Graphic {
    VANTOR_CLASS(RawImage, Graphic, "Engine.RawImage")

  public:
    std::shared_ptr<Texture> texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) {
        texture_ = std::move(t);
        SetVerticesDirty();
    }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) {
        uvRect_ = r;
        SetVerticesDirty();
    }
    Texture* mainTexture() const override { return texture_.get(); }

  protected:
    void OnPopulateMesh(VertexList& out) override;

  private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

template <class C>
void RawImage::Describe(C& c) {
    c.Property("texture", &RawImage::texture, &RawImage::SetTexture);
    c.Property("uvRect", &RawImage::uvRect, &RawImage::SetUvRect);
}

/// Adds the quad of a rectangle in local space with one colour and a UV rectangle.
void AddRectQuad(VertexList& out, Rect r, Color c, Vector4 uv);

}  // namespace engine
