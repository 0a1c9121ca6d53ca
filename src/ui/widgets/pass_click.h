#pragma once
// Passing a click on to what lies under the pointer below the element that took it.
#include "engine/input/pointer_events.h"

namespace vantor {

/// Casts the pointer through the canvases and executes the click on each hit in order (skipping the event's
/// current object and objects already handling this click) until one has a click handler; `self` passes it on.
void PassClick(engine::SceneObject* self, engine::PointerEventData& e);

}  // namespace vantor
