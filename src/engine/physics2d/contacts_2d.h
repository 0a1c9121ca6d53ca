#pragma once
// Overlaps of 2D colliders, found once a frame after the updates: a pair that begins to overlap enters, stays while
// it overlaps and exits when it parts (contact_pairs.h). Components of either object that implement IContacts2D
// receive them. No dynamics: nothing is moved.
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/physics/contact_pairs.h"
#include "engine/physics2d/polygon_collider_2d.h"

namespace engine {

/// What a 2D collision notification carries.
class Collision2D : public Object {
    VANTOR_CLASS(Collision2D, Object, "Engine.Collision2D")

  public:
    Ref<Collider2D> collider, otherCollider;
    Collider2D* colliderObject() const { return collider.Get(); }
    Collider2D* otherColliderObject() const { return otherCollider.Get(); }
    SceneObject* gameObject() const { return collider ? collider->sceneObject() : nullptr; }
};

template <class C>
void Collision2D::Describe(C& c) {
    c.Property("collider", &Collision2D::colliderObject);
    c.Property("otherCollider", &Collision2D::otherColliderObject);
    c.Property("gameObject", &Collision2D::gameObject);
}

struct IContacts2D {
    virtual ~IContacts2D() = default;
    virtual void OnCollisionEnter2D(const std::shared_ptr<Collision2D>&) {}
    virtual void OnCollisionStay2D(const std::shared_ptr<Collision2D>&) {}
    virtual void OnCollisionExit2D(const std::shared_ptr<Collision2D>&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
};

/// Whether two colliders overlap now (in world space).
bool Overlap2D(const PolygonCollider2D& a, const PolygonCollider2D& b);

class Contacts2D : public System {
  public:
    explicit Contacts2D(Engine& e) : engine_(e) {}
    /// The engine's contact finder (added on first use).
    static Contacts2D& Of(Engine& e);
    void OnFrame(FrameStage s) override;
    /// Finds the overlaps now and raises the notifications.
    void Step();

  private:
    struct Traits {
        using Collider = Collider2D;
        using Handler = IContacts2D;
        using Record = Collision2D;
        static constexpr void (IContacts2D::*trigger[3])(Collider2D*) = {
            &IContacts2D::OnTriggerEnter2D, &IContacts2D::OnTriggerStay2D, &IContacts2D::OnTriggerExit2D};
        static constexpr void (IContacts2D::*collide[3])(const std::shared_ptr<Collision2D>&) = {
            &IContacts2D::OnCollisionEnter2D, &IContacts2D::OnCollisionStay2D, &IContacts2D::OnCollisionExit2D};
    };
    Engine& engine_;
    ContactPairs<Traits> pairs_;
};

}  // namespace engine
