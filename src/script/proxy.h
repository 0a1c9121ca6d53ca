#pragma once
// How a host object lives in Lua: one full userdata per object, whose metatable names its class. A scene object is
// held weakly (it turns into a destroyed proxy), a shared value strongly.
#include <memory>

#include "engine/core/object.h"
#include "script/lua.h"

namespace script {

struct Proxy {
    engine::Object* ptr = nullptr;
    engine::RefAnchor* anchor = nullptr;    // scene-owned objects
    std::shared_ptr<engine::Object> owner;  // shared values
    bool Alive() const { return owner || (anchor && anchor->target); }
};

/// Marks our metatables: [1] = ClassInfo*, [2] = one of these markers.
inline const char kInstanceMarker = 'i';
inline const char kClassMarker = 'c';

/// The class of a proxy at `idx` (an instance of ours), or null for any other value.
const engine::ClassInfo* ProxyClass(lua_State* L, int idx);
/// The class named by a class table at `idx`, or null.
const engine::ClassInfo* ClassTableClass(lua_State* L, int idx);
/// Pushes the one Lua value of an object (nil for null).
void PushObject(lua_State* L, engine::Object* obj);
void PushShared(lua_State* L, std::shared_ptr<engine::Object> obj);
/// Whether `idx` holds an instance of `cls` (nil counts when nullable).
bool IsObject(lua_State* L, int idx, const engine::ClassInfo& cls, bool nullable);
std::shared_ptr<engine::Object> SharedOf(lua_State* L, int idx);

/// A readable name of the value's type for error messages ("nil", "number", "Engine.Transform").
const char* TypeNameAt(lua_State* L, int idx);

}  // namespace script
