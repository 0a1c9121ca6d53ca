#pragma once
#include "engine/core/class_registry.h"

namespace vantor {
/// The classes of the host floor.
void RegisterHostClasses(engine::ClassRegistry& r);
/// Every floor's classes, in floor order: what the player and the tool register.
void RegisterAllClasses(engine::ClassRegistry& r);
}  // namespace vantor
