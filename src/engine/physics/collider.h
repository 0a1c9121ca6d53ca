#pragma once
// Collision shapes on scene objects, found by line casts, ray casts and sphere overlaps (physics.h), and raising
// contact notifications where they touch (contacts.h). There is no dynamics: a collider follows its transform and
// nothing moves it. The layer is its object's layer.
#include <vector>

#include "engine/core/math.h"
#include "engine/physics2d/polygon_collider_2d.h"  // the 2D outline, with its point test and contacts
#include "engine/scene/component.h"

namespace engine {

class CollisionWorld;

class Collider : public Component {
    VANTOR_CLASS(Collider, Component, "Engine.Collider")

  public:
    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The scene object's layer.
    int layer() const;
    /// Touching raises trigger notifications in place of collision ones.
    bool isTrigger = false;
    /// The shape in the object's local space, before its scale; the collision world asks for it.
    struct Shape {
        enum Kind { Box, Sphere } kind = Box;
        Vector3 center{0};
        Vector3 size{1};  // box: full size; sphere: x is the radius
    };
    virtual Shape shape() const = 0;

  protected:
    /// Rebuilds the shape in the collision world after a shape setting changed.
    void ShapeChanged();

  private:
    friend class CollisionWorld;
    CollisionWorld* world_ = nullptr;
    int slot_ = -1;
};

template <class C>
void Collider::Describe(C& c) {
    c.Property("layer", &Collider::layer);
    c.Field("isTrigger", &Collider::isTrigger);
}

class BoxCollider : public Collider {
    VANTOR_CLASS(BoxCollider, Collider, "Engine.BoxCollider")

  public:
    Shape shape() const override { return {Shape::Box, center, size}; }
    Vector3 center{0};
    Vector3 size{1};
    void SetCenter(Vector3 c) { center = c, ShapeChanged(); }
    void SetSize(Vector3 s) { size = s, ShapeChanged(); }
};

template <class C>
void BoxCollider::Describe(C& c) {
    c.Field("center", &BoxCollider::center).NotScripted();
    c.Field("size", &BoxCollider::size).NotScripted();
    c.Property(
        "center", [](const BoxCollider& b) { return b.center; }, &BoxCollider::SetCenter);
    c.Property(
        "size", [](const BoxCollider& b) { return b.size; }, &BoxCollider::SetSize);
}

class SphereCollider : public Collider {
    VANTOR_CLASS(SphereCollider, Collider, "Engine.SphereCollider")

  public:
    Shape shape() const override { return {Shape::Sphere, center, {radius, radius, radius}}; }
    Vector3 center{0};
    float radius = 0.5f;
    void SetCenter(Vector3 c) { center = c, ShapeChanged(); }
    void SetRadius(float r) { radius = r, ShapeChanged(); }
};

template <class C>
void SphereCollider::Describe(C& c) {
    c.Field("center", &SphereCollider::center).NotScripted();
    c.Field("radius", &SphereCollider::radius).NotScripted();
    c.Property(
        "center", [](const SphereCollider& s) { return s.center; }, &SphereCollider::SetCenter);
    c.Property(
        "radius", [](const SphereCollider& s) { return s.radius; }, &SphereCollider::SetRadius);
}

}  // namespace engine
