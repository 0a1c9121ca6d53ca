#pragma once
// 2D colliders on the X-Y plane. A polygon collider holds its outline in the object's local space (any simple
// polygon, convex or not); it is cut into convex pieces for the physics library when its outline changes.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Collider2D : public Component {
    VANTOR_CLASS(Collider2D, Component, "Engine.Collider2D")

  public:
    bool isTrigger = false;
    Vector2 offset{0, 0};
    /// Whether a world point lies inside.
    virtual bool OverlapPoint(Vector2) const { return false; }
};

template <class C>
void Collider2D::Describe(C& c) {
    c.Field("isTrigger", &Collider2D::isTrigger);
    c.Field("offset", &Collider2D::offset);
    c.Method("OverlapPoint", &Collider2D::OverlapPoint);
}

class PolygonCollider2D : public Collider2D {
    VANTOR_CLASS(PolygonCollider2D, Collider2D, "Engine.PolygonCollider2D")

  public:
    PolygonCollider2D();
    ~PolygonCollider2D() override;
    /// Makes sure the engine looks for its contacts.
    void Awake() override;
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> p);
    /// The number of outline points.
    int pointCount() const { return static_cast<int>(points_.size()); }
    bool OverlapPoint(Vector2 worldPoint) const override;
    /// Convex pieces of the outline (triangles, offset applied), in local space.
    const std::vector<std::vector<Vector2>>& pieces() const;

  private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    struct Shapes;
    mutable std::unique_ptr<Shapes> shapes_;
};

template <class C>
void PolygonCollider2D::Describe(C& c) {
    c.Field("points", &PolygonCollider2D::points_).NotScripted();
    c.Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
    c.Property("pointCount", &PolygonCollider2D::pointCount);
}

/// Cuts a simple polygon (either winding) into triangles by clipping ears; empty for fewer than three points.
std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> polygon);

}  // namespace engine
