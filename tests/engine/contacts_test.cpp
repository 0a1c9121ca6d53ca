// Contact notifications of 3D colliders: real shapes moved between frames, as the collision world sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/contacts.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

using namespace engine;

namespace {

// Writes each notification as "<own object> <kind> <other object>"; a collision also checks its record's sides.
class ContactLog : public Component, public IContacts {
    VANTOR_CLASS(ContactLog, Component, "Test.ContactLog")

  public:
    std::vector<std::string>* out = nullptr;
    void OnCollisionEnter(const std::shared_ptr<Collision>& c) override { Collided("enter", c); }
    void OnCollisionStay(const std::shared_ptr<Collision>& c) override { Collided("stay", c); }
    void OnCollisionExit(const std::shared_ptr<Collision>& c) override { Collided("exit", c); }
    void OnTriggerEnter(Collider* c) override { Triggered("trigger-enter", c); }
    void OnTriggerStay(Collider* c) override { Triggered("trigger-stay", c); }
    void OnTriggerExit(Collider* c) override { Triggered("trigger-exit", c); }

  private:
    void Collided(const char* kind, const std::shared_ptr<Collision>& c) {
        EXPECT_EQ(c->otherCollider->sceneObject(), sceneObject());
        EXPECT_EQ(c->gameObject(), c->collider->sceneObject());
        out->push_back(sceneObject()->name() + " " + kind + " " + c->gameObject()->name());
    }
    void Triggered(const char* kind, Collider* c) {
        out->push_back(sceneObject()->name() + " " + kind + " " + (c ? c->sceneObject()->name() : "gone"));
    }
};
template <class C>
void ContactLog::Describe(C&) {}

// Destroys another object, at once, when its own enters a contact.
class Killer : public Component, public IContacts {
    VANTOR_CLASS(Killer, Component, "Test.ContactKiller")

  public:
    Ref<SceneObject> victim;
    void OnCollisionEnter(const std::shared_ptr<Collision>&) override {
        if (auto* v = victim.Get()) engine().scene().DestroyImmediate(v);
    }
};
template <class C>
void Killer::Describe(C&) {}

struct Contacts3D : ::testing::Test {
    Engine engine;
    std::vector<std::string> seen;
    template <class T>
    T* Make(const std::string& name, Vector3 at) {
        auto* o = engine.scene().Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<ContactLog>()->out = &seen;
        return o->AddComponent<T>();
    }
    std::vector<std::string> Step() {
        engine.Frame(1.0 / 30);
        return std::exchange(seen, {});
    }
    using Lines = std::vector<std::string>;
};

TEST_F(Contacts3D, CollisionsEnterStayAndExitOnBothSides) {
    auto* box = Make<BoxCollider>("box", {0, 0, 0});
    auto* ball = Make<SphereCollider>("ball", {5, 0, 0});
    EXPECT_EQ(Step(), Lines{});

    ball->transform()->SetPosition({0.9f, 0, 0});  // radius 0.5 reaches into the box's face at 0.5
    auto entered = Step();
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (Lines{"ball enter box", "box enter ball"}));
    EXPECT_EQ(Step().size(), 2u);                   // still touching: one stay each
    ball->transform()->SetPosition({1.01f, 0, 0});  // the bounding boxes still overlap, the shapes do not
    auto parted = Step();
    std::sort(parted.begin(), parted.end());
    EXPECT_EQ(parted, (Lines{"ball exit box", "box exit ball"}));
    EXPECT_EQ(Step(), Lines{});

    // Near a corner the bounding boxes overlap while the sphere stays clear of the box.
    ball->transform()->SetPosition({0.9f, 0.9f, 0});
    EXPECT_EQ(Step(), Lines{});
    box->transform()->SetLocalScale({2, 2, 2});  // the grown box reaches it
    EXPECT_EQ(Step().size(), 2u);
    box->transform()->SetLocalScale({1, 1, 1});
    ball->transform()->SetPosition({1.1f, 0, 0});
    EXPECT_EQ(Step().size(), 2u);                                                         // the exits
    box->transform()->SetRotation(glm::angleAxis(glm::radians(45.f), Vector3(0, 0, 1)));  // its corner reaches out
    auto turned = Step();
    std::sort(turned.begin(), turned.end());
    EXPECT_EQ(turned, (Lines{"ball enter box", "box enter ball"}));
}

TEST_F(Contacts3D, ATriggerOnEitherSideRaisesTriggerNotificationsWithTheOtherCollider) {
    auto* zone = Make<BoxCollider>("zone", {0, 0, 0});
    zone->isTrigger = true;
    zone->SetSize({4, 4, 4});
    auto* unit = Make<SphereCollider>("unit", {0, 0, 0});
    auto first = Step();
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (Lines{"unit trigger-enter zone", "zone trigger-enter unit"}));
    auto second = Step();
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (Lines{"unit trigger-stay zone", "zone trigger-stay unit"}));
    unit->sceneObject()->SetActive(false);  // a collider that goes away exits
    EXPECT_EQ(Step(), Lines{"zone trigger-exit unit"});
}

TEST_F(Contacts3D, AHandlerThatDestroysItsPartnerEndsTheContactWithoutACrash) {
    auto* a = Make<BoxCollider>("a", {0, 0, 0});
    auto* b = Make<BoxCollider>("b", {0.5f, 0, 0});
    Make<BoxCollider>("c", {-0.5f, 0, 0});
    auto* k = a->sceneObject()->AddComponent<Killer>();
    k->victim = b->sceneObject();
    auto first = Step();
    EXPECT_FALSE(first.empty());
    auto after = Step();
    std::sort(after.begin(), after.end());
    // b is gone: its pair with a ended without an exit record to give, and a still touches c.
    EXPECT_EQ(after, (Lines{"a stay c", "c stay a"}));
}

}  // namespace
