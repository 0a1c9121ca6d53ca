#pragma once
// What cameras draw: mesh renderers (a mesh filter's mesh with a material) and sprite renderers. Both sort by
// sorting layer, then sorting order, then distance from the camera (farthest first).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

/// Sorting layers by name; "Default" is id 0 at value 0. Layers added later draw above.
class SortingLayer {
    VANTOR_STATIC_CLASS(SortingLayer, "Engine.SortingLayer")

  public:
    /// Adds a layer at the top (idempotent); returns its id.
    static int Add(const std::string& name);
    static int NameToID(const std::string& name);
    static std::string IDToName(int id);
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(const std::string& name);
};

template <class C>
void SortingLayer::Describe(C& c) {
    c.Static("NameToID", &SortingLayer::NameToID);
    c.Static("IDToName", &SortingLayer::IDToName);
    c.Static("GetLayerValueFromID", &SortingLayer::GetLayerValueFromID);
    c.Static("GetLayerValueFromName", &SortingLayer::GetLayerValueFromName);
}

class Renderer : public Component {
    VANTOR_CLASS(Renderer, Component, "Engine.Renderer")

  public:
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<Material> material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    /// The material, copied first so that changes touch this renderer alone.
    std::shared_ptr<Material> instanceMaterial();
    int sortingLayerID = 0;
    int sortingOrder = 0;
    std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
    void SetSortingLayerName(const std::string& n) { sortingLayerID = SortingLayer::NameToID(n); }
    bool isVisible() const { return isActiveAndEnabled(); }

    /// Appends world-space vertices when this renderer batches with others of the same texture and material.
    virtual bool Batchable() const { return false; }
    virtual void AppendWorld(VertexList&) const {}
    virtual Texture* batchTexture() const { return nullptr; }
    /// Draws on its own (not batched).
    virtual void DrawAlone(const glm::mat4&) {}

  protected:
    std::shared_ptr<Material> material_;
    bool instanced_ = false;
};

template <class C>
void Renderer::Describe(C& c) {
    c.Property("material", &Renderer::instanceMaterial, &Renderer::SetMaterial);
    c.Property("sharedMaterial", &Renderer::material, &Renderer::SetMaterial);
    c.Field("sortingLayerID", &Renderer::sortingLayerID);
    c.Field("sortingOrder", &Renderer::sortingOrder);
    c.Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName);
    c.Property("isVisible", &Renderer::isVisible);
}

class MeshFilter : public Component {
    VANTOR_CLASS(MeshFilter, Component, "Engine.MeshFilter")

  public:
    std::shared_ptr<Mesh> mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

  private:
    std::shared_ptr<Mesh> mesh_;
};

template <class C>
void MeshFilter::Describe(C& c) {
    c.Property("mesh", &MeshFilter::mesh, &MeshFilter::SetMesh);
    c.Property("sharedMesh", &MeshFilter::mesh, &MeshFilter::SetMesh);
}

class MeshRenderer : public Renderer {
    VANTOR_CLASS(MeshRenderer, Renderer, "Engine.MeshRenderer")

  public:
    void DrawAlone(const glm::mat4& viewProjection) override;
};

template <class C>
void MeshRenderer::Describe(C&) {}

class SpriteRenderer : public Renderer {
    VANTOR_CLASS(SpriteRenderer, Renderer, "Engine.SpriteRenderer")

  public:
    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    bool Batchable() const override { return sprite_ && sprite_->texture(); }
    void AppendWorld(VertexList& out) const override;
    Texture* batchTexture() const override { return sprite_ ? sprite_->texture().get() : nullptr; }
    /// World-space size of the sprite (before the transform's scale).
    Vector2 size() const;

  private:
    std::shared_ptr<Sprite> sprite_;
};

template <class C>
void SpriteRenderer::Describe(C& c) {
    c.Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite);
    c.Field("color", &SpriteRenderer::color);
    c.Field("flipX", &SpriteRenderer::flipX);
    c.Field("flipY", &SpriteRenderer::flipY);
    c.Property("size", &SpriteRenderer::size);
}

}  // namespace engine
