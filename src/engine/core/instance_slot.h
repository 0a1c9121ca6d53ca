#pragma once
// The one instance of a class that has one (the form manager, the map's configuration), held for the engine it
// runs in: a new engine does not see the last one's, and the handle turns empty when the object goes.
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

template <class T>
class InstanceSlot : public Service {
  public:
    /// The running engine's instance, or null.
    static T* Current() {
        auto* e = Engine::Current();
        auto* slot = e ? e->Find<InstanceSlot>() : nullptr;
        return slot ? slot->instance_.Get() : nullptr;
    }
    static void Set(Engine& e, T* obj) { e.Get<InstanceSlot>().instance_ = obj; }
    /// Forgets `obj` if it is `e`'s instance.
    static void Forget(Engine& e, const T* obj) {
        auto* slot = e.Find<InstanceSlot>();
        if (slot && slot->instance_.Get() == obj) slot->instance_.Reset();
    }

  private:
    Ref<T> instance_;
};

}  // namespace engine
