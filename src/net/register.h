#pragma once
#include "engine/core/class_registry.h"

namespace vantor {

/// Registers the network floor's classes for scene files and scripts.
void RegisterNetClasses(engine::ClassRegistry& r);

}  // namespace vantor
