/*
 * Adds a collider to its engine's CollisionWorld when enabled, takes it out when disabled or
 * destroyed, and reports shape changes only while world_ is set.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/contacts.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    Contacts::Of(engine());
    engine().Get<CollisionWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

int Collider::layer() const {
    // A collider without a scene object counts as layer 0.
    return sceneObject() ? sceneObject()->layer() : 0;
}

void Collider::ShapeChanged() {
    if (world_) world_->Reshape(*this);
}

}  // namespace engine
