#pragma once
#include "engine/core/class_registry.h"

namespace vantor {

/// Registers the interface floor's classes for scene files and scripts.
void RegisterUiClasses(engine::ClassRegistry& r);

}  // namespace vantor
