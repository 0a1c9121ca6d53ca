/*
 * Passes a component's requests on to its owning object and to the engine, and turns a change of
 * the enabled flag into the owner's activate or deactivate steps.
 */
#include "engine/scene/component.h"

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}
Engine& Component::engine() const {
    return owner_->engine();
}
const std::string& Component::name() const {
    return owner_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // While the object is inactive only the flag is stored; ActivateComponent reads it once the
    // object becomes active.
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) return;
    if (on) {
        owner_->ActivateComponent(this);
    } else {
        owner_->DeactivateComponent(this);
    }
}

RoutineHandle Component::StartRoutine(Routine r) {
    return engine().StartRoutine(this, std::move(r));
}
void Component::StopRoutine(RoutineHandle h) {
    engine().StopRoutine(h);
}

}  // namespace engine
