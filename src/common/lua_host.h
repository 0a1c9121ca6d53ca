#pragma once
// What lower floors need of the Lua manager, found in the registry under "LuaManager".
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "script/function.h"

namespace vantor {

class ILuaHost {
  public:
    virtual ~ILuaHost() = default;
    /// Calls a Lua function by global name; nullopt when it is missing.
    virtual std::optional<std::vector<script::Value>> CallFunction(const std::string& name,
                                                                   std::span<const script::Value> args) = 0;
    /// A full Lua garbage collection.
    virtual void LuaGC() = 0;
};

}  // namespace vantor
