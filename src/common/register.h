#pragma once
#include "engine/core/class_registry.h"

namespace vantor {
/// The classes of this floor, for scene files and scripts.
void RegisterCommonClasses(engine::ClassRegistry& r);
}  // namespace vantor
