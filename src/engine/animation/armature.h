#pragma once
// A skeleton character's armature as far as the game needs it: it raises named animation events (a frame event
// of a skeleton clip carries a name) and keeps listeners per event type.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// What a listener receives: the event's type ("soundEvent", "frameEvent") and its name.
struct ArmatureEvent {
    std::string type;
    std::string name;
    std::string animationName;
};

class Armature : public Component {
    VANTOR_CLASS(Armature, Component, "Engine.Armature")

  public:
    using Listener = std::function<void(const ArmatureEvent&)>;
    /// Adds a listener for one event type; returns the id that removes it.
    int AddEventListener(const std::string& type, Listener fn);
    void RemoveEventListener(const std::string& type, int id);
    bool HasEventListener(const std::string& type) const;
    /// Calls the listeners of the event's type, in the order they were added. A listener may remove itself.
    void DispatchEvent(const ArmatureEvent& e);

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::map<std::string, std::vector<Entry>> listeners_;
    int nextId_ = 1;
};

template <class C>
void Armature::Describe(C& c) {
    c.Method("HasEventListener", &Armature::HasEventListener);
}

}  // namespace engine
