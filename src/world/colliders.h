#pragma once
// Computed 2D collision outlines: a component fills the polygon collider on its own object with the points of
// its shape, whenever a shape setting changes through its properties (not when a field is written directly, as
// the inspector does).
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace vantor {

class CustomCollider2D : public engine::Component {
    VANTOR_CLASS(CustomCollider2D, engine::Component, "CustomCollider2D")

  public:
    /// The number of outline points.
    std::int32_t smoothness = 24;
    std::int32_t Smoothness() const { return smoothness; }
    void SetSmoothness(std::int32_t n) {
        smoothness = n;
        updateCollider();
    }
    /// Sets the points of the polygon collider on this object (adding one when missing).
    void updateCollider();
    virtual std::vector<engine::Vector2> getPoints() const = 0;
};

template <class C>
void CustomCollider2D::Describe(C& c) {
    c.Field("smoothness", &CustomCollider2D::smoothness);
    c.NotScripted();
}

class EllipseCollider2D : public CustomCollider2D {
    VANTOR_CLASS(EllipseCollider2D, CustomCollider2D, "EllipseCollider2D")

  public:
    float radiusX = 1;
    float radiusY = 2;
    /// Degrees.
    float rotation = 0;
    // Kept for the inspector; the outline does not use them.
    bool advanced = false;
    engine::Vector2 origin{0};
    engine::Vector2 center{0};

    float RadiusX() const { return radiusX; }
    void SetRadiusX(float v) { radiusX = v, updateCollider(); }
    float RadiusY() const { return radiusY; }
    void SetRadiusY(float v) { radiusY = v, updateCollider(); }
    float Rotation() const { return rotation; }
    void SetRotation(float v) { rotation = v, updateCollider(); }
    /// The ellipse outline: smoothness points, from 360/n degrees round to 360, clockwise for positive radii.
    /// Empty for a smoothness below 1.
    std::vector<engine::Vector2> getPoints() const override;
};

template <class C>
void EllipseCollider2D::Describe(C& c) {
    c.Field("radiusX", &EllipseCollider2D::radiusX);
    c.Field("radiusY", &EllipseCollider2D::radiusY);
    c.Field("rotation", &EllipseCollider2D::rotation);
    c.Field("advanced", &EllipseCollider2D::advanced);
    c.Field("origin", &EllipseCollider2D::origin);
    c.Field("center", &EllipseCollider2D::center);
    c.NotScripted();
}

}  // namespace vantor
