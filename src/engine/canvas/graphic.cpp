/*
 * Registers a drawable component with the canvas system while it is enabled and refills its mesh
 * on demand. Setters store a value and raise the dirty flag; Rebuild clears the flag and the mesh,
 * lets the virtual OnPopulateMesh fill it, then runs the enabled mesh effects over the result.
 */
#include "engine/canvas/graphic.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

void Graphic::Awake() {
    sceneObject()->GetOrAddComponent<RectTransform>();
}
void Graphic::OnEnable() {
    dirty_ = true;
    CanvasSystem::Of(engine()).AddGraphic(this);
}
void Graphic::OnDisable() {
    CanvasSystem::Of(engine()).RemoveGraphic(this);
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    dirty_ = true;
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    dirty_ = true;
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) {
    Color c = color_;
    c.a = alpha;
    SetColor(c);
}

RectTransform* Graphic::rectTransform() const {
    return sceneObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    // The search starts at the graphic's own object and passes over disabled canvases, so an
    // enabled one further up still counts.
    for (auto* t = transform(); t; t = t->parent())
        if (auto* c = t->sceneObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

bool Graphic::Rebuild() {
    if (!dirty_) return false;
    // Cleared before filling, so a request made while the mesh is being filled or edited survives
    // to the next call.
    dirty_ = false;
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    // Effects run in component order, each editing what the one before it left.
    for (auto& c : sceneObject()->components())
        if (auto* fx = c->As<BaseMeshEffect>(); fx && fx->isActiveAndEnabled()) fx->ModifyMesh(mesh_);
    ++version_;
    return true;
}

bool Graphic::Raycast(Vector2 screen, Camera* cam) const {
    auto* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen, cam);
}

void AddRectQuad(VertexList& out, Rect r, Color c, Vector4 uv) {
    std::uint32_t col = PackColor(c);
    // `uv` holds the lowest u and v in x and y, the highest in z and w.
    out.AddQuad({{r.x, r.y, 0}, col, {uv.x, uv.y}}, {{r.x, r.yMax(), 0}, col, {uv.x, uv.w}},
                {{r.xMax(), r.yMax(), 0}, col, {uv.z, uv.w}}, {{r.xMax(), r.y, 0}, col, {uv.z, uv.y}});
}

void Graphic::OnPopulateMesh(VertexList& out) {
    if (auto* rt = rectTransform()) AddRectQuad(out, rt->rect(), color_, {0, 0, 1, 1});
}

void BaseMeshEffect::Dirty() {
    if (auto* g = sceneObject()->GetComponent<Graphic>()) g->SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexList& out) {
    if (auto* rt = rectTransform())
        AddRectQuad(out, rt->rect(), color(), {uvRect_.x, uvRect_.y, uvRect_.xMax(), uvRect_.yMax()});
}

}  // namespace engine
