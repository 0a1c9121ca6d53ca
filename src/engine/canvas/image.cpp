/*
 * Turns a sprite and its display settings into canvas geometry. OnPopulateMesh takes the object's
 * rectangle, may shrink it to the sprite's proportions, and then emits one quad or passes
 * rectangle and UV range on to the sliced or filled builder. Setters mark the mesh dirty, so
 * geometry changes at the next rebuild. Hit testing does not use the mesh: it maps the point into
 * the rectangle and, when a threshold is set, reads the sprite's alpha there.
 */
#include "engine/canvas/image.h"

#include <cmath>
#include <numbers>

#include "engine/canvas/rect_transform.h"
#include "engine/scene/transform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    // Compares pointers: a sprite edited in place counts as the same one and needs
    // SetVerticesDirty to show.
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetVerticesDirty();
}
void Image::SetType(int t) {
    type_ = static_cast<ImageType>(std::clamp(t, 0, 3));
    SetVerticesDirty();
}
void Image::SetFillMethod(int m) {
    fillMethod_ = static_cast<FillMethod>(std::clamp(m, 0, 4));
    SetVerticesDirty();
}
void Image::SetFillAmount(float a) {
    // Clamped before the comparison, so setting 1.5 on a full image causes no rebuild.
    a = Clamp01(a);
    if (a == fillAmount_) return;
    fillAmount_ = a;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int o) {
    fillOrigin_ = o;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool c) {
    clockwise_ = c;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool c) {
    fillCenter_ = c;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool p) {
    preserveAspect_ = p;
    SetVerticesDirty();
}

Texture* Image::mainTexture() const {
    return sprite_ ? sprite_->texture().get() : nullptr;
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!sprite_ || !rt) return;
    // The anchors are brought together first so that the size delta alone gives the size, with no
    // stretched span added to it.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite_->rect().width, sprite_->rect().height});
}

bool Image::Raycast(Vector2 screen, Camera* cam) const {
    if (!Graphic::Raycast(screen, cam)) return false;
    if (alphaHitTestMinimumThreshold <= 0 || !sprite_ || !sprite_->texture()) return true;
    // Reads the sprite's pixel under the point (overlay canvases).
    auto* rt = rectTransform();
    Vector3 local = transform()->InverseTransformPoint({screen.x, screen.y, transform()->position().z});
    Rect r = rt->rect();
    // Position as a share of the rectangle, then of the sprite's area in its texture. With r.x =
    // -50 and width 100, local x 0 gives u = 0.5; a sprite at x 64, 32 wide, is then read at
    // column 80.
    float u = r.width > 0 ? (local.x - r.x) / r.width : 0, v = r.height > 0 ? (local.y - r.y) / r.height : 0;
    Rect sr = sprite_->rect();
    Color c =
        sprite_->texture()->GetPixel(static_cast<int>(sr.x + u * sr.width), static_cast<int>(sr.y + v * sr.height));
    return c.a >= alphaHitTestMinimumThreshold;
}

void Image::OnPopulateMesh(VertexList& out) {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Vector4 uv = sprite_ ? sprite_->uv() : Vector4(0, 0, 1, 1);
    if (preserveAspect_ && sprite_ && sprite_->rect().height > 0 && r.height > 0 &&
        (type_ == ImageType::Simple || type_ == ImageType::Filled)) {
        // Shrinks the side that is too long and shares the freed space by the pivot. A 100x50
        // sprite (want 2) in a 300x100 rectangle (have 3) becomes 200 wide, and a pivot x of 0.5
        // moves it right by 50.
        float want = sprite_->rect().width / sprite_->rect().height, have = r.width / r.height;
        Vector2 piv = rt->pivot();
        if (have > want) {
            float w = r.height * want;
            r.x += (r.width - w) * piv.x;
            r.width = w;
        } else {
            float h = r.width / want;
            r.y += (r.height - h) * piv.y;
            r.height = h;
        }
    }
    // A sliced image without a sprite or a border falls through to the plain quad.
    if (type_ == ImageType::Sliced && sprite_ && sprite_->border() != Vector4(0)) return Sliced(out, r, uv);
    if (type_ == ImageType::Filled) return Filled(out, r, uv);
    AddRectQuad(out, r, color(), uv);
}

void Image::Sliced(VertexList& out, Rect r, Vector4 uv) const {
    Vector4 b = sprite_->border();  // left, bottom, right, top in pixels
    Rect sr = sprite_->rect();
    float tw = static_cast<float>(sprite_->texture()->width()), th = static_cast<float>(sprite_->texture()->height());
    // Borders shrink together when the rectangle is smaller than they are.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.f;
    // Borders of 10 and 30 in a height of 20 get the factor 0.5 and become strips of 5 and 15.
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.f;
    float xs[4] = {r.x, r.x + b.x * sx, r.xMax() - b.z * sx, r.xMax()};
    float ys[4] = {r.y, r.y + b.y * sy, r.yMax() - b.w * sy, r.yMax()};
    // Texture cuts use the unscaled borders, so a squeezed strip still shows its whole border.
    // They are divided by the texture's size because the sprite may cover only part of it.
    float us[4] = {uv.x, (sr.x + b.x) / tw, (sr.xMax() - b.z) / tw, uv.z};
    float vs[4] = {uv.y, (sr.y + b.y) / th, (sr.yMax() - b.w) / th, uv.w};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            // Skips cells without area, such as the strip of a zero border.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            AddRectQuad(out, {xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}, color(),
                        {us[x], vs[y], us[x + 1], vs[y + 1]});
        }
    }
}

void Image::Filled(VertexList& out, Rect r, Vector4 uv) const {
    if (fillAmount_ <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        bool horizontal = fillMethod_ == FillMethod::Horizontal;
        float f = fillAmount_;
        Rect q = r;
        Vector4 t = uv;
        if (horizontal) {
            // Quad and UV range are cut by the same share, so the picture is uncovered, not
            // squeezed. A width of 200 at 0.25 leaves 50; from origin 1 the quad starts 150 in,
            // and a 0..1 range starts at u = 0.75.
            q.width = r.width * f;
            if (fillOrigin_ == 1) {
                q.x = r.xMax() - q.width, t.x = uv.z - (uv.z - uv.x) * f;
            } else {
                t.z = uv.x + (uv.z - uv.x) * f;
            }
        } else {
            q.height = r.height * f;
            if (fillOrigin_ == 1) {
                q.y = r.yMax() - q.height, t.y = uv.w - (uv.w - uv.y) * f;
            } else {
                t.w = uv.y + (uv.w - uv.y) * f;
            }
        }
        AddRectQuad(out, q, color(), t);
        return;
    }
    // Radial fills: a fan from the centre (360), a bottom edge centre (180) or a corner (90), swept by angle.
    float span = fillMethod_ == FillMethod::Radial360 ? 360.f : fillMethod_ == FillMethod::Radial180 ? 180.f : 90.f;
    Vector2 centre = fillMethod_ == FillMethod::Radial360   ? Vector2(0.5f, 0.5f)
                     : fillMethod_ == FillMethod::Radial180 ? Vector2(0.5f, 0.f)
                                                            : Vector2(0.f, 0.f);
    // Degrees run counter-clockwise from the right, as cos and sin in `edge` take them: 90 is up,
    // 180 is left. Each step of the origin turns the start a quarter clockwise.
    float start = fillMethod_ == FillMethod::Radial360 ? 90.f : fillMethod_ == FillMethod::Radial180 ? 180.f : 90.f;
    start -= 90.f * static_cast<float>(fillOrigin_);
    float sweep = span * fillAmount_ * (clockwise_ ? -1.f : 1.f);
    // No step is wider than 10 degrees. A quarter of Radial360 sweeps 90 degrees in 9 steps: 9
    // triangles from 11 vertices, the centre and 10 edge points.
    int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 10.f)));
    std::uint32_t col = PackColor(color());
    // Position and UV come from the same point of the unit square, so the picture stays in place
    // as the fill grows.
    auto at = [&](Vector2 n) {
        return Vertex{{r.x + n.x * r.width, r.y + n.y * r.height, 0},
                      col,
                      {uv.x + (uv.z - uv.x) * n.x, uv.y + (uv.w - uv.y) * n.y}};
    };
    // A point on the unit square's edge in the direction of `deg` from the centre.
    auto edge = [&](float deg) {
        float a = deg * std::numbers::pi_v<float> / 180.f;
        Vector2 d{std::cos(a), std::sin(a)};
        // Distances along the ray to the vertical and horizontal sides; the nearer one is the
        // edge. A ray parallel to a side gets 1e9 and so loses: from (0.5, 0.5) at 0 degrees tx is
        // 0.5 and the point is (1, 0.5).
        float tx = d.x > 0 ? (1 - centre.x) / d.x : d.x < 0 ? -centre.x / d.x : 1e9f;
        float ty = d.y > 0 ? (1 - centre.y) / d.y : d.y < 0 ? -centre.y / d.y : 1e9f;
        float t = std::min(tx, ty);
        return centre + d * t;
    };
    // Indices count from the vertices already in the list, so the fan can follow other geometry.
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back(at(centre));
    for (int i = 0; i <= steps; ++i) out.vertices.push_back(at(edge(start + sweep * static_cast<float>(i) / steps)));
    for (int i = 0; i < steps; ++i) {
        out.indices.insert(out.indices.end(),
                           {base, base + 1 + static_cast<std::uint32_t>(i), base + 2 + static_cast<std::uint32_t>(i)});
    }
}

}  // namespace engine
