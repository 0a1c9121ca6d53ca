/*
 * Turns 3D and 2D contact callbacks into calls of assignable functions. The engine calls an
 * override, which hands its argument and the matching delegate to Call, and Call runs the delegate
 * if one is set. Describe exposes every delegate as a property, so scripts can set, read or clear
 * it at any time. The delegates are the only state the class declares.
 */
#pragma once
// Hands the engine's twelve contact notifications of its object to the scripts, one delegate each.
#include <functional>
#include <memory>

#include "engine/physics/contacts.h"
#include "engine/physics2d/contacts_2d.h"
#include "engine/scene/component.h"

namespace vantor {

class CollisionEventHandler : public engine::Component, public engine::IContacts, public engine::IContacts2D {
    VANTOR_CLASS(CollisionEventHandler, engine::Component, "CollisionEventHandler")

  public:
    using Collision2DHandler = std::function<void(std::shared_ptr<engine::Collision2D>)>;
    using Collider2DHandler = std::function<void(engine::Collider2D*)>;
    using CollisionHandler = std::function<void(std::shared_ptr<engine::Collision>)>;
    using ColliderHandler = std::function<void(engine::Collider*)>;

    // Collisions arrive as shared pointers, and a handler gets its own copy, so it may keep the
    // contact after returning. Trigger callbacks pass a plain collider pointer that carries no
    // ownership.
    void OnCollisionEnter(const std::shared_ptr<engine::Collision>& c) override { Call(onCollisionEnter, c); }
    void OnCollisionStay(const std::shared_ptr<engine::Collision>& c) override { Call(onCollisionStay, c); }
    void OnCollisionExit(const std::shared_ptr<engine::Collision>& c) override { Call(onCollisionExit, c); }
    void OnTriggerEnter(engine::Collider* c) override { Call(onTriggerEnter, c); }
    void OnTriggerStay(engine::Collider* c) override { Call(onTriggerStay, c); }
    void OnTriggerExit(engine::Collider* c) override { Call(onTriggerExit, c); }

    void OnCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& c) override { Call(onCollisionEnter2D, c); }
    void OnCollisionStay2D(const std::shared_ptr<engine::Collision2D>& c) override { Call(onCollisionStay2D, c); }
    void OnCollisionExit2D(const std::shared_ptr<engine::Collision2D>& c) override { Call(onCollisionExit2D, c); }
    void OnTriggerEnter2D(engine::Collider2D* c) override { Call(onTriggerEnter2D, c); }
    void OnTriggerStay2D(engine::Collider2D* c) override { Call(onTriggerStay2D, c); }
    void OnTriggerExit2D(engine::Collider2D* c) override { Call(onTriggerExit2D, c); }

    // Each delegate holds a single function: assigning replaces the former one, and assigning an
    // empty function switches the notification off.
    Collision2DHandler onCollisionEnter2D, onCollisionStay2D, onCollisionExit2D;
    Collider2DHandler onTriggerEnter2D, onTriggerStay2D, onTriggerExit2D;
    CollisionHandler onCollisionEnter, onCollisionStay, onCollisionExit;
    ColliderHandler onTriggerEnter, onTriggerStay, onTriggerExit;

  private:
    // Both types are deduced, so one body serves all four handler types; the references avoid
    // copying the function on every contact.
    template <class F, class A>
    static void Call(const F& f, const A& a) {
        // Objects often handle only a few of the events, and calling an empty std::function would
        // throw std::bad_function_call.
        if (f) f(a);
    }
};

template <class C>
void CollisionEventHandler::Describe(C& c) {
    using H = CollisionEventHandler;
// #NAME turns the member's name into the property string, so the two cannot drift apart:
// onTriggerEnter gives "onTriggerEnter" and h.onTriggerEnter. The getter returns a copy of the
// function; the setter takes one by value and moves it in.
#define VANTOR_DELEGATE(NAME, TYPE) \
    c.Property(                     \
        #NAME, [](H& h) { return h.NAME; }, [](H& h, TYPE f) { h.NAME = std::move(f); })
    // A further notification needs an override, a member and a line here; without this line
    // scripts cannot reach it.
    VANTOR_DELEGATE(onCollisionEnter, CollisionHandler);
    VANTOR_DELEGATE(onCollisionStay, CollisionHandler);
    VANTOR_DELEGATE(onCollisionExit, CollisionHandler);
    VANTOR_DELEGATE(onTriggerEnter, ColliderHandler);
    VANTOR_DELEGATE(onTriggerStay, ColliderHandler);
    VANTOR_DELEGATE(onTriggerExit, ColliderHandler);
    VANTOR_DELEGATE(onCollisionEnter2D, Collision2DHandler);
    VANTOR_DELEGATE(onCollisionStay2D, Collision2DHandler);
    VANTOR_DELEGATE(onCollisionExit2D, Collision2DHandler);
    VANTOR_DELEGATE(onTriggerEnter2D, Collider2DHandler);
    VANTOR_DELEGATE(onTriggerStay2D, Collider2DHandler);
    VANTOR_DELEGATE(onTriggerExit2D, Collider2DHandler);
#undef VANTOR_DELEGATE
}

}  // namespace vantor
