#include "engine/physics/contacts.h"

#include "engine/physics/physics.h"

namespace engine {

Contacts& Contacts::Of(Engine& e) {
    if (auto* c = e.FindSystem<Contacts>()) return *c;
    auto made = std::make_shared<Contacts>(e);
    e.AddSystem(made);
    return *made;
}

void Contacts::OnFrame(FrameStage s) {
    if (s == FrameStage::Layout) Step();
}

void Contacts::Step() {
    engine_.Get<CollisionWorld>().Touching(found_);  // found_ still holds the last step's pairs when none moved
    for (auto [a, b] : found_)
        if (a->sceneObject() != b->sceneObject()) pairs_.Touch(a, b);
    pairs_.Raise();
}

}  // namespace engine
