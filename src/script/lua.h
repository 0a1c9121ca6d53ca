#pragma once
// The Lua 5.1 C API, from LuaJIT.
#include <lua.hpp>

namespace script {
/// LuaJIT's type tag of FFI data (boxed 64-bit integers among it).
inline constexpr int kTypeCData = 10;
}  // namespace script
