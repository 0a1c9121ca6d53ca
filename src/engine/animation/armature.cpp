/*
 * Keeps listeners in a list per event type and calls them when an event of that type is
 * dispatched.
 */
#include "engine/animation/armature.h"

#include <algorithm>

namespace engine {

int Armature::AddEventListener(const std::string& type, Listener fn) {
    // One counter serves all types, so an id removes nothing under another type.
    int id = nextId_++;
    listeners_[type].push_back({id, std::move(fn)});
    return id;
}

void Armature::RemoveEventListener(const std::string& type, int id) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; }), v.end());
}

bool Armature::HasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    // Removal can leave an empty list behind, so finding the type is not enough.
    return it != listeners_.end() && !it->second.empty();
}

void Armature::DispatchEvent(const ArmatureEvent& e) {
    auto it = listeners_.find(e.type);
    if (it == listeners_.end()) return;
    // A copy, so that listeners may add or remove listeners while the event runs.
    auto snapshot = it->second;
    // Listeners added meanwhile wait for the next event.
    for (auto& entry : snapshot) entry.fn(e);
}

}  // namespace engine
