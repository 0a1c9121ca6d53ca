#pragma once
// Contacts of 3D colliders, found once a frame after the updates by the collision world's narrow phase: a pair
// whose shapes begin to touch enters, stays while they touch and exits when they part (contact_pairs.h).
// Components of either object that implement IContacts receive them. No dynamics: nothing is moved.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_pairs.h"

namespace engine {

/// What a 3D collision notification carries.
class Collision : public Object {
    VANTOR_CLASS(Collision, Object, "Engine.Collision")

  public:
    /// The other side, and the receiving one.
    Ref<Collider> collider, otherCollider;
    Collider* colliderObject() const { return collider.Get(); }
    Collider* otherColliderObject() const { return otherCollider.Get(); }
    SceneObject* gameObject() const { return collider ? collider->sceneObject() : nullptr; }
    Transform* transformObject() const { return collider ? collider->transform() : nullptr; }
};

template <class C>
void Collision::Describe(C& c) {
    c.Property("collider", &Collision::colliderObject);
    c.Property("otherCollider", &Collision::otherColliderObject);
    c.Property("gameObject", &Collision::gameObject);
    c.Property("transform", &Collision::transformObject);
}

struct IContacts {
    virtual ~IContacts() = default;
    virtual void OnCollisionEnter(const std::shared_ptr<Collision>&) {}
    virtual void OnCollisionStay(const std::shared_ptr<Collision>&) {}
    virtual void OnCollisionExit(const std::shared_ptr<Collision>&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
};

class Contacts : public System {
  public:
    explicit Contacts(Engine& e) : engine_(e) {}
    /// The engine's contact finder (added on first use).
    static Contacts& Of(Engine& e);
    void OnFrame(FrameStage s) override;
    /// Finds the touching pairs now and raises the notifications.
    void Step();

  private:
    struct Traits {
        using Collider = engine::Collider;
        using Handler = IContacts;
        using Record = Collision;
        static constexpr void (IContacts::*trigger[3])(engine::Collider*) = {
            &IContacts::OnTriggerEnter, &IContacts::OnTriggerStay, &IContacts::OnTriggerExit};
        static constexpr void (IContacts::*collide[3])(const std::shared_ptr<Collision>&) = {
            &IContacts::OnCollisionEnter, &IContacts::OnCollisionStay, &IContacts::OnCollisionExit};
    };
    Engine& engine_;
    ContactPairs<Traits> pairs_;
    std::vector<std::pair<engine::Collider*, engine::Collider*>> found_;  // reused from step to step
};

}  // namespace engine
