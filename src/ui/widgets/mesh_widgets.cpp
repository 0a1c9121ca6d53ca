/*
 * Generates the vertices of polygon and disc graphics and manages the shared grey material.
 * UIPolygon and TPImage copy their fields into a plain shape struct in OnPopulateMesh and pass it
 * to BuildPolygon or BuildDisc, which need no component. Setters that change the look mark the
 * graphic dirty so that its mesh is made again. UIGray stands apart: it swaps the material of a
 * graphic and leaves its mesh to the graphic.
 */
#include "ui/widgets/mesh_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/render/shader.h"

namespace vantor {

namespace {
engine::Vertex V(engine::Vector2 p, engine::Vector2 uv, std::uint32_t color) {
    engine::Vertex v;
    v.position = {p.x, p.y, 0};
    v.uv = uv;
    v.color = color;
    return v;
}
}  // namespace

void BuildPolygon(const PolygonShape& s, std::vector<float>& distances, engine::VertexList& out) {
    out.Clear();
    if (s.sides < 1) return;
    const auto n = static_cast<std::size_t>(s.sides);
    // A list of the wrong length is replaced by ones, giving a regular polygon: five sides need
    // six values, so a list of five becomes six ones.
    if (distances.size() != n + 1) {
        distances.assign(n + 1, 1.f);
    }
    // The last corner lies a full turn after the first, so it needs the same distance for the
    // outline to close.
    distances[n] = distances[0];
    const float step = 360.f / static_cast<float>(s.sides);
    auto ring = [&](bool border) {
        const auto color = engine::PackColor(border ? s.borderColor : s.color);
        engine::Vector2 prevOuter{0, 0}, prevInner{0, 0};
        // The pass for i = 0 covers no area, since its corners lie on one line through the origin.
        // It only sets the previous points for the first real side.
        for (std::size_t i = 0; i <= n; ++i) {
            const float d = distances[i];
            // The radius is negative, so a corner lies opposite its angle. With pivot 0.5, size
            // 100 and distance 1, outer is -50; thickness 5 makes inner -45, which is nearer the
            // centre.
            const float outer = -s.pivotX * s.size * d;
            const float inner = outer + s.thickness;
            const float a = (step * static_cast<float>(i) + s.rotation) * 0.017453292f;
            const float c = std::cos(a), sn = std::sin(a);
            engine::Vector2 p1(outer * c, outer * sn);
            // A filled body reaches to the centre; the border is a band of the given thickness
            // even when fill is on.
            engine::Vector2 p2 = (s.fill && !border) ? engine::Vector2(0, 0) : engine::Vector2(inner * c, inner * sn);
            out.AddQuad(V(prevOuter, {0, 1}, color), V(p1, {1, 1}, color), V(p2, {1, 0}, color),
                        V(prevInner, {0, 0}, color));
            prevOuter = p1;
            prevInner = p2;
        }
    };
    ring(false);
    // Added after the body, so the border is drawn over it.
    if (s.isBorder) ring(true);
}

// Size follows the shorter side and thickness is held between 0 and half of it: in a 100 by 60
// rectangle, size is 60 and a thickness of 40 becomes 30. Marking dirty only on a change avoids
// rebuilding every frame.
void UIPolygon::Update() {
    auto* rt = rectTransform();
    if (!rt) return;
    auto r = rt->rect();
    float next = std::min(r.width, r.height);
    float clamped = std::clamp(thickness, 0.f, std::max(0.f, next / 2));
    if (next != size || clamped != thickness) SetVerticesDirty();
    size = next;
    thickness = clamped;
}

void UIPolygon::DrawPolygon(int n) {
    sides = n;
    // The max keeps a negative n from turning into a huge unsigned length. The zero at the end is
    // a placeholder that BuildPolygon overwrites with the first distance.
    VerticesDistances.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 1.f);
    VerticesDistances.back() = 0;
    rotation = 0;
    SetAllDirty();
}

void UIPolygon::DrawPolygon(int n, const std::vector<float>& distances) {
    DrawPolygon(n, distances, 0);
}

// Expects n distances; the value appended here makes the n + 1 that BuildPolygon requires.
void UIPolygon::DrawPolygon(int n, const std::vector<float>& distances, float r) {
    sides = n;
    VerticesDistances = distances;
    VerticesDistances.push_back(0);
    rotation = r;
    SetAllDirty();
}

void UIPolygon::SetTexture(std::shared_ptr<engine::Texture> t) {
    if (t == m_Texture) return;
    m_Texture = std::move(t);
    SetAllDirty();
}

void UIPolygon::OnPopulateMesh(engine::VertexList& out) {
    PolygonShape s;
    s.fill = fill;
    s.isBorder = isBorder;
    s.color = color();
    s.borderColor = borderColor;
    s.thickness = thickness;
    s.sides = sides;
    s.rotation = rotation;
    s.size = size;
    if (auto* rt = rectTransform()) s.pivotX = rt->pivot().x;
    // The member itself is passed, so a list that BuildPolygon corrects stays corrected.
    BuildPolygon(s, VerticesDistances, out);
}

void BuildDisc(const DiscShape& s, engine::VertexList& out) {
    out.Clear();
    if (s.fillNum < 1) return;
    const float left = s.uv.x, bottom = s.uv.y, right = s.uv.z, top = s.uv.w;
    const float w = s.rect.width, h = s.rect.height;
    if (w <= 0 || h <= 0) return;
    const auto color = engine::PackColor(s.color);
    const engine::Vector2 centre = s.rect.center();
    const engine::Vector2 uvc((left + right) / 2, (bottom + top) / 2);
    out.vertices.push_back(V(centre, uvc, color));
    // Counts rim points, not triangles. A part disc needs one extra to end its last triangle: 0.5
    // of 50 gives 26 points and 25 triangles. A full disc has 50 and closes onto its first point.
    int n = static_cast<int>(s.fillPercent * static_cast<float>(s.fillNum)) + (s.fillPercent != 1 ? 1 : 0);
    const float r = std::min(w, h) / 2;
    float a = 0;
    const float step = 6.2831855f / static_cast<float>(s.fillNum);
    for (int k = 1; k <= n; ++k) {
        const float c = std::cos(a), sn = std::sin(a);
        // Texture offsets are scaled by the rectangle's sides, not the radius, so the sprite is
        // cropped, not squeezed: at 100 by 50 the disc shows the middle half of its width.
        out.vertices.push_back(V(centre + engine::Vector2(r * c, r * sn),
                                 uvc + engine::Vector2((right - left) / w * r * c, (top - bottom) / h * r * sn),
                                 color));
        a += step;
    }
    const auto rim = static_cast<std::uint32_t>(std::max(n, 0));
    for (std::uint32_t k = 1; k < rim; ++k) out.indices.insert(out.indices.end(), {k, 0, k + 1});
    if (s.fillPercent == 1 && rim >= 1) out.indices.insert(out.indices.end(), {rim, 0, 1});
}

// Set the atlas before the name, because a change of atlas discards the name.
void TPImage::SetSpriteAtlas(const std::string& a) {
    if (a != m_SpriteAtlas) m_SpriteName.clear();
    m_SpriteAtlas = a;
}

void TPImage::OnPopulateMesh(engine::VertexList& out) {
    auto s = sprite();
    // Without a sprite, with the circle off or for an image type other than Simple, the normal
    // image mesh is used.
    if (!s || !m_useCircle || type() != static_cast<int>(engine::ImageType::Simple)) {
        Image::OnPopulateMesh(out);
        return;
    }
    DiscShape d;
    d.rect = rectTransform() ? rectTransform()->rect() : engine::Rect{};
    d.uv = s->uv();
    d.color = color();
    d.fillPercent = fillPercent;
    d.fillNum = fillNum;
    BuildDisc(d, out);
}

namespace {
/// The running engine's grey material, remade when the grey shader is.
struct GrayMaterialSlot : engine::Service {
    std::weak_ptr<engine::Shader> made;
    std::shared_ptr<engine::Material> material;
};
}  // namespace

std::shared_ptr<engine::Material> UIGray::GrayMaterial() {
    auto shader = engine::Shader::Find("Custom/UIGray");
    auto* slot = engine::CurrentService<GrayMaterialSlot>();
    if (!shader || !slot) return nullptr;
    // The weak pointer does not keep the old shader alive. Once that shader is gone, lock gives
    // null, which differs from the one found, and the material is remade.
    if (!slot->material || slot->made.lock() != shader) {
        slot->material = std::make_shared<engine::Material>(shader);
        slot->made = shader;
    }
    return slot->material;
}

void UIGray::SetUIGray(engine::Graphic* graphic) {
    if (!graphic) return;
    // While no grey material is available this sets null, the same value Recovery sets.
    graphic->SetMaterial(GrayMaterial());
    graphic->SetAllDirty();
}

// The material used before the grey one is not remembered, so a graphic with its own material must
// be given it again.
void UIGray::Recovery(engine::Graphic* graphic) {
    if (graphic) graphic->SetMaterial(nullptr);
}

}  // namespace vantor
