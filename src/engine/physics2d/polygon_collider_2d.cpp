/*
 * Cuts a collider's outline into triangles and tests points against them. The triangles are cached
 * in local space, so moving the object costs no rebuild; new points or a changed offset do. Both
 * the point test and the 2D contacts go through pieces(), which refreshes the cache when needed.
 */
#include "engine/physics2d/polygon_collider_2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_polygon_shape.h>

#include "engine/physics2d/contacts_2d.h"
#include "engine/scene/transform.h"

namespace engine {

// Slivers stay in pieces but are left out of shapes, so the two lists' indices may differ.
struct PolygonCollider2D::Shapes {
    std::vector<std::vector<Vector2>> pieces;
    std::vector<b2PolygonShape> shapes;
    Vector2 offset{0, 0};
};

namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects counter-clockwise corners; a point on an edge counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

// Clips ears: a convex corner whose triangle holds no other vertex is cut off until three remain.
// A square yields two triangles; fewer than three points yield none.
std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> poly) {
    std::vector<std::vector<Vector2>> out;
    if (poly.size() < 3) return out;
    float area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        auto& a = poly[i];
        auto& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(poly.begin(), poly.end());  // counter-clockwise from here on
    // Bounds the search, as a self-crossing outline may run out of ears; the triangles found so
    // far are then returned without the rest.
    std::size_t guard = poly.size() * poly.size();
    std::size_t i = 0;
    while (poly.size() > 3 && guard-- > 0) {
        const std::size_t n = poly.size();
        Vector2 a = poly[(i + n - 1) % n], b = poly[i % n], c = poly[(i + 1) % n];
        bool ear = Cross(a, b, c) > 0;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const Vector2& p = poly[k];
            // Compared by value, so a repeated vertex does not block its own corner.
            if (p == a || p == b || p == c) continue;
            if (InTriangle(p, a, b, c)) ear = false;
        }
        if (ear) {
            out.push_back({a, b, c});
            poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i % n));
        } else {
            ++i;
        }
    }
    if (poly.size() == 3 && Cross(poly[0], poly[1], poly[2]) > 0) out.push_back(poly);
    return out;
}

PolygonCollider2D::PolygonCollider2D() = default;
PolygonCollider2D::~PolygonCollider2D() = default;

void PolygonCollider2D::Awake() {
    Contacts2D::Of(engine());
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> p) {
    points_ = std::move(p);
    shapes_.reset();
}

// The returned reference holds until the next rebuild.
const std::vector<std::vector<Vector2>>& PolygonCollider2D::pieces() const {
    if (!shapes_ || shapes_->offset != offset) {
        shapes_ = std::make_unique<Shapes>();
        shapes_->offset = offset;
        std::vector<Vector2> moved = points_;
        for (auto& p : moved) p += offset;
        shapes_->pieces = Triangulate(moved);
        for (const auto& tri : shapes_->pieces) {
            b2Vec2 v[3];
            for (int k = 0; k < 3; ++k)
                v[k].Set(tri[static_cast<std::size_t>(k)].x, tri[static_cast<std::size_t>(k)].y);
            b2PolygonShape s;
            // Slivers below the library's tolerance are left out: they hold no point worth hitting.
            if (std::abs(Cross(tri[0], tri[1], tri[2])) <= b2_linearSlop * b2_linearSlop) continue;
            s.Set(v, 3);
            shapes_->shapes.push_back(s);
        }
    }
    return shapes_->pieces;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    // Called for its effect: it makes sure shapes_ exists and fits the current offset before the
    // loop reads it.
    pieces();
    Vector3 local = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
    b2Transform identity;
    identity.SetIdentity();
    b2Vec2 p(local.x, local.y);
    for (const auto& s : shapes_->shapes)
        if (s.TestPoint(identity, p)) return true;
    return false;
}

}  // namespace engine
