#pragma once
// A list of engine objects set in a scene, for the scripts to pick up.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vantor {

class SharedObjects : public engine::Component {
    VANTOR_CLASS(SharedObjects, engine::Component, "SharedObjects")

  public:
    std::vector<engine::Ref<engine::SceneObject>> objects;
};

template <class C>
void SharedObjects::Describe(C& c) {
    c.Field("objects", &SharedObjects::objects);
}

}  // namespace vantor
