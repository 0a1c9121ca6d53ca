#pragma once
// One member of a stored object read by its field's name, as scene files and asset files hold them.
#include <string>

#include "engine/scene/store.h"

namespace engine {

/// `key` names a stored field of the object's class. Throws StoreError "Class.key: fault" for an unknown field or
/// a value that does not fit.
void ReadStoredField(Object& o, const std::string& key, const Json& value, LoadContext& ctx);

}  // namespace engine
