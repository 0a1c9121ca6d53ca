#pragma once
// The classes of the engine and of the binding layer, registered for the scripts.
#include "engine/core/class_registry.h"

namespace script {
void RegisterScriptClasses(engine::ClassRegistry& r);
}
