#pragma once
// Registration of the guide overlay's classes for scene files and scripts.
#include "engine/core/class_registry.h"

namespace vantor {

void RegisterGuideClasses(engine::ClassRegistry& r);

}  // namespace vantor
