// The non-template half of the binding layer: proxies, class tables and metatables, conversions of value tables,
// boxed 64-bit integers, references and the error messages.
#include <cstring>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "script/binder.h"
#include "script/registry_keys.h"

namespace script {

// ---- errors ----

const char* TypeNameAt(lua_State* L, int idx) {
    // Proxies and class tables are named by their bound class, so these checks come before the
    // plain Lua type name, which would say only "userdata" or "table".
    if (auto* c = ProxyClass(L, idx)) return c->name;
    if (auto* c = ClassTableClass(L, idx)) return c->name;
    if (lua_type(L, idx) == kTypeCData) {
        auto k = BoxedKind(L, idx);
        if (k == Int64Kind::Signed) return "int64";
        if (k == Int64Kind::Unsigned) return "uint64";
        return "cdata";
    }
    return luaL_typename(L, idx);
}

namespace {
/// What an error about the value at `idx` is about: "argument #2: ", "self: ", or nothing for a property.
std::string Subject(lua_State* L, int idx, const Site& site) {
    if (site.property) return {};
    // A negative index is turned into a position first: with a top of 4, -1 becomes 4. Then the
    // slots before the first argument are taken off: for a method with offset 1, index 3 is
    // argument #2, and index 1 gives 0, which is reported as self. When the value sits inside a
    // table argument, `site.outer` is used instead, because the index of the nested value means
    // nothing to the caller.
    const int at = site.outer ? site.outer : idx < 0 ? lua_gettop(L) + idx + 1 : idx;
    const int n = at - site.offset;
    return n <= 0 ? std::string("self: ") : fmt::format("argument #{}: ", n);
}
}  // namespace

// With site name "A.B", offset 1 and index 3 holding a string, the message reads "A.B: argument
// #2: vector expected, got string". lua_pushfstring copies its pieces into a Lua string, so the
// temporary from Subject need not outlive that statement.
void SiteError(lua_State* L, int idx, const Site& site, const char* expected) {
    const char* got = TypeNameAt(L, idx);
    lua_pushfstring(L, "%s: %s%s expected%s, got %s", site.name, Subject(L, idx, site).c_str(), expected,
                    site.outer ? " in the table" : "", got);
    lua_error(L);
    std::abort();  // lua_error does not return
}

namespace detail {
void RaiseCallError(lua_State* L, const std::string& site, const char* what) {
    luaL_error(L, "%s: %s", site.c_str(), what);
    std::abort();
}
void RaiseArity(lua_State* L, const std::string& site, int given, int least, int most) {
    // Callable gives a function that ends in VarArgs a `most` of 1 << 20, so from there on only
    // the lower bound is reported. luaL_error does not return, so each branch ends the function.
    if (most >= (1 << 20)) luaL_error(L, "%s: at least %d arguments expected, got %d", site.c_str(), least, given);
    if (least == most)
        luaL_error(L, "%s: %d argument%s expected, got %d", site.c_str(), least, least == 1 ? "" : "s", given);
    luaL_error(L, "%s: %d to %d arguments expected, got %d", site.c_str(), least, most, given);
    std::abort();
}
}  // namespace detail

// ---- members in Lua memory ----

namespace {
// Runs only the destructor, since Lua itself frees the userdata block. The virtual destructor of
// Member lets this one function serve every callable and accessor type.
int MemberGc(lua_State* L) {
    static_cast<Member*>(lua_touserdata(L, 1))->~Member();
    return 0;
}
}  // namespace

// Expects the new userdata on top of the stack and leaves it there. The metatable is built on
// first use and kept in the registry under the address of a static, which cannot clash with string
// keys there; later calls share it.
void SetMemberMetatable(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&keys::kMemberMeta));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, MemberGc);
        lua_setfield(L, -2, "__gc");
        lua_pushlightuserdata(L, const_cast<char*>(&keys::kMemberMeta));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_setmetatable(L, -2);
}

// ---- proxies ----

namespace {
// A bound metatable holds its ClassInfo at [1] and the address of a marker at [2]. Comparing that
// address tells instances, class tables and foreign values apart. The reads are raw, so no
// metamethod runs, and the stack is left as it was found.
const engine::ClassInfo* MarkedClass(lua_State* L, int idx, const char* marker) {
    if (!lua_getmetatable(L, idx)) return nullptr;
    lua_rawgeti(L, -1, 2);
    bool ours = lua_touserdata(L, -1) == marker;
    const engine::ClassInfo* cls = nullptr;
    if (ours) {
        lua_rawgeti(L, -2, 1);
        cls = static_cast<const engine::ClassInfo*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return cls;
}

Proxy* ProxyAt(lua_State* L, int idx) {
    return static_cast<Proxy*>(lua_touserdata(L, idx));
}

int ProxyGc(lua_State* L) {
    auto* p = ProxyAt(L, 1);
    // A proxy has an anchor only when PushProxy found no shared owner; this Release pairs with the
    // Retain made there. A shared owner is let go by the destructor.
    if (p->anchor) p->anchor->Release();
    p->~Proxy();
    return 0;
}

int ProxyToString(lua_State* L) {
    auto* cls = ProxyClass(L, 1);
    auto* p = ProxyAt(L, 1);
    if (!p->Alive()) {
        lua_pushfstring(L, "%s (destroyed)", cls ? cls->name : "?");
    } else {
        lua_pushfstring(L, "%s: %p", cls ? cls->name : "?", static_cast<void*>(p->ptr));
    }
    return 1;
}

// Compares object addresses, so two userdata that wrap the same object are equal. A value that is
// not a proxy never equals one.
int ProxyEq(lua_State* L) {
    auto* a = ProxyClass(L, 1) ? ProxyAt(L, 1) : nullptr;
    auto* b = ProxyClass(L, 2) ? ProxyAt(L, 2) : nullptr;
    lua_pushboolean(L, a && b && a->ptr == b->ptr);
    return 1;
}

// Leaves exactly one value: the metatable of the nearest registered class going up from `cls`, or
// nil. If C derives from B and B from A, and only A is registered, an instance of C gets A's
// metatable.
void PushMetatableOf(lua_State* L, const engine::ClassInfo* cls) {
    lua_pushlightuserdata(L, const_cast<char*>(&keys::kMetatables));
    lua_rawget(L, LUA_REGISTRYINDEX);
    for (; cls; cls = cls->base) {
        lua_pushlightuserdata(L, const_cast<engine::ClassInfo*>(cls));
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1)) {
            lua_remove(L, -2);
            return;
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    lua_pushnil(L);
}

void PushProxy(lua_State* L, engine::Object* obj, std::shared_ptr<engine::Object> owner) {
    // One object is one Lua value: look in the weak cache first.
    lua_pushlightuserdata(L, const_cast<char*>(&keys::kObjects));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, obj);
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TUSERDATA) {
        auto* p = ProxyAt(L, -1);
        // An entry can outlive its object, and a new object may then occupy the same address. The
        // entry counts only while its object is alive; otherwise a fresh proxy is made and
        // overwrites it below.
        if (p->ptr == obj && p->Alive()) {
            lua_remove(L, -2);
            return;
        }
    }
    lua_pop(L, 1);
    auto* p = new (lua_newuserdata(L, sizeof(Proxy))) Proxy();
    p->ptr = obj;
    // An object already managed by a shared_ptr gets shared ownership even when the caller passed
    // only a raw pointer, so the proxy keeps it alive. For other objects the proxy holds a
    // reference on the anchor, not on the object, which may therefore be destroyed while scripts
    // still hold the proxy.
    if (!owner) owner = obj->weak_from_this().lock();
    if (owner) {
        p->owner = std::move(owner);
    } else {
        p->anchor = obj->Anchor();
        p->anchor->Retain();
    }
    PushMetatableOf(L, &obj->GetClass());
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        PushMetatableOf(L, &engine::Object::StaticClass());
    }
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, obj);
    lua_pushvalue(L, -2);
    // The stack here is cache, proxy, key, proxy copy, so -4 is the cache. The remove that follows
    // drops the cache and leaves just the proxy.
    lua_rawset(L, -4);
    lua_remove(L, -2);
}
}  // namespace

const engine::ClassInfo* ProxyClass(lua_State* L, int idx) {
    // Only full userdata qualifies. lua_touserdata would also accept a light userdata, whose
    // pointer must not be read as a Proxy.
    if (lua_type(L, idx) != LUA_TUSERDATA) return nullptr;
    return MarkedClass(L, idx, &kInstanceMarker);
}

const engine::ClassInfo* ClassTableClass(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) return nullptr;
    return MarkedClass(L, idx, &kClassMarker);
}

void PushObject(lua_State* L, engine::Object* obj) {
    if (!obj) {
        lua_pushnil(L);
        return;
    }
    PushProxy(L, obj, nullptr);
}

void PushShared(lua_State* L, std::shared_ptr<engine::Object> obj) {
    if (!obj) {
        lua_pushnil(L);
        return;
    }
    // Taken before the move: the owner parameter is passed by value, so `obj` could already be
    // empty by the time a get() in the same call ran.
    engine::Object* raw = obj.get();
    PushProxy(L, raw, std::move(obj));
}

// Looks at the class only, not at whether the object is still alive. An overload can thus match a
// destroyed object, and CheckObjectAt then reports the destruction instead of a misleading "no
// overload" error.
bool IsObject(lua_State* L, int idx, const engine::ClassInfo& cls, bool nullable) {
    if (lua_isnoneornil(L, idx)) return nullable;
    auto* c = ProxyClass(L, idx);
    return c && c->IsA(cls);
}

// Returns null only for nil or a missing value with `nullable` set; every other failure raises a
// Lua error. The class is checked before the life of the object, so a wrong type and a destroyed
// object get different messages, and the pointer is handed out only after both checks.
engine::Object* CheckObjectAt(lua_State* L, int idx, const engine::ClassInfo& cls, const Site& s, bool nullable) {
    if (nullable && lua_isnoneornil(L, idx)) return nullptr;
    auto* c = ProxyClass(L, idx);
    if (!c || !c->IsA(cls)) SiteError(L, idx, s, cls.name);
    auto* p = ProxyAt(L, idx);
    if (!p->Alive()) {
        lua_pushfstring(L, "%s: %sthe %s was destroyed", s.name, Subject(L, idx, s).c_str(), c->name);
        lua_error(L);
    }
    return p->ptr;
}

// Empty for a value that is not a proxy, and also for a proxy held through an anchor, which has no
// shared owner to give.
std::shared_ptr<engine::Object> SharedOf(lua_State* L, int idx) {
    if (!ProxyClass(L, idx)) return nullptr;
    return ProxyAt(L, idx)->owner;
}

namespace detail {
// `mt` must be an absolute index, because each function pushed before lua_setfield would shift a
// negative one.
void InstallProxyMeta(lua_State* L, int mt) {
    lua_pushcfunction(L, ProxyGc);
    lua_setfield(L, mt, "__gc");
    lua_pushcfunction(L, ProxyToString);
    lua_setfield(L, mt, "__tostring");
    lua_pushcfunction(L, ProxyEq);
    lua_setfield(L, mt, "__eq");
}
}  // namespace detail

// ---- value tables ----

namespace detail {
float FieldNumber(lua_State* L, int t, const char* key, float fallback) {
    lua_getfield(L, t, key);
    // lua_isnumber also accepts numeric strings, so "2.5" reads as 2.5. A missing field or one of
    // another type gives the fallback without an error.
    float v = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : fallback;
    lua_pop(L, 1);
    return v;
}
void SetFieldNumber(lua_State* L, const char* key, double v) {
    lua_pushnumber(L, v);
    lua_setfield(L, -2, key);
}
// An explicit `n` wins over the length operator, so an array with holes keeps its size: {1, nil,
// 3, n = 3} has length 3. A negative `n` counts as 0. `idx` must be absolute, since the field is
// still on the stack when lua_objlen reads the table.
int ArrayLength(lua_State* L, int idx) {
    lua_getfield(L, idx, "n");
    int n = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : static_cast<int>(lua_objlen(L, idx));
    lua_pop(L, 1);
    return n < 0 ? 0 : n;
}
}  // namespace detail

namespace {
// With a top of 5, -1 becomes 5 and -2 becomes 4. Meant for ordinary stack positions, not for
// pseudo-indices such as the registry, which are negative too.
int Abs(lua_State* L, int i) {
    return i < 0 ? lua_gettop(L) + i + 1 : i;
}
void RequireTable(lua_State* L, int i, const Site& s, const char* what) {
    if (!lua_istable(L, i)) SiteError(L, i, s, what);
}
}  // namespace

using detail::FieldNumber;
using detail::SetFieldNumber;

glm::vec2 Stack<glm::vec2>::Check(lua_State* L, int i, const Site& s) {
    RequireTable(L, i, s, "vector");
    i = Abs(L, i);
    // Missing components count as 0, so an empty table is the zero vector. Only a value that is
    // not a table raises an error.
    return {FieldNumber(L, i, "x", 0), FieldNumber(L, i, "y", 0)};
}
void Stack<glm::vec2>::Push(lua_State* L, const glm::vec2& v) {
    // Each push builds a new table holding a copy of the numbers, so a script that changes a field
    // does not change the C++ value until it passes the table back.
    lua_createtable(L, 0, 2);
    SetFieldNumber(L, "x", v.x);
    SetFieldNumber(L, "y", v.y);
}
glm::vec3 Stack<glm::vec3>::Check(lua_State* L, int i, const Site& s) {
    RequireTable(L, i, s, "vector");
    i = Abs(L, i);
    return {FieldNumber(L, i, "x", 0), FieldNumber(L, i, "y", 0), FieldNumber(L, i, "z", 0)};
}
void Stack<glm::vec3>::Push(lua_State* L, const glm::vec3& v) {
    lua_createtable(L, 0, 3);
    SetFieldNumber(L, "x", v.x);
    SetFieldNumber(L, "y", v.y);
    SetFieldNumber(L, "z", v.z);
}
glm::vec4 Stack<glm::vec4>::Check(lua_State* L, int i, const Site& s) {
    RequireTable(L, i, s, "vector");
    i = Abs(L, i);
    return {FieldNumber(L, i, "x", 0), FieldNumber(L, i, "y", 0), FieldNumber(L, i, "z", 0), FieldNumber(L, i, "w", 0)};
}
void Stack<glm::vec4>::Push(lua_State* L, const glm::vec4& v) {
    lua_createtable(L, 0, 4);
    SetFieldNumber(L, "x", v.x);
    SetFieldNumber(L, "y", v.y);
    SetFieldNumber(L, "z", v.z);
    SetFieldNumber(L, "w", v.w);
}
glm::quat Stack<glm::quat>::Check(lua_State* L, int i, const Site& s) {
    RequireTable(L, i, s, "quaternion");
    i = Abs(L, i);
    // The glm constructor takes w first. With w falling back to 1 and the rest to 0, an empty
    // table reads as the identity rotation and not as an all-zero quaternion.
    return glm::quat(FieldNumber(L, i, "w", 1), FieldNumber(L, i, "x", 0), FieldNumber(L, i, "y", 0),
                     FieldNumber(L, i, "z", 0));
}
void Stack<glm::quat>::Push(lua_State* L, const glm::quat& v) {
    lua_createtable(L, 0, 4);
    SetFieldNumber(L, "x", v.x);
    SetFieldNumber(L, "y", v.y);
    SetFieldNumber(L, "z", v.z);
    SetFieldNumber(L, "w", v.w);
}
engine::Color Stack<engine::Color>::Check(lua_State* L, int i, const Site& s) {
    RequireTable(L, i, s, "colour");
    i = Abs(L, i);
    // Alpha falls back to 1 while the other channels fall back to 0, so {r = 1} reads as (1, 0, 0,
    // 1).
    return {FieldNumber(L, i, "r", 0), FieldNumber(L, i, "g", 0), FieldNumber(L, i, "b", 0), FieldNumber(L, i, "a", 1)};
}
void Stack<engine::Color>::Push(lua_State* L, const engine::Color& v) {
    lua_createtable(L, 0, 4);
    SetFieldNumber(L, "r", v.r);
    SetFieldNumber(L, "g", v.g);
    SetFieldNumber(L, "b", v.b);
    SetFieldNumber(L, "a", v.a);
}
engine::Rect Stack<engine::Rect>::Check(lua_State* L, int i, const Site& s) {
    RequireTable(L, i, s, "rectangle");
    i = Abs(L, i);
    return {FieldNumber(L, i, "x", 0), FieldNumber(L, i, "y", 0), FieldNumber(L, i, "width", 0),
            FieldNumber(L, i, "height", 0)};
}
void Stack<engine::Rect>::Push(lua_State* L, const engine::Rect& v) {
    lua_createtable(L, 0, 4);
    SetFieldNumber(L, "x", v.x);
    SetFieldNumber(L, "y", v.y);
    SetFieldNumber(L, "width", v.width);
    SetFieldNumber(L, "height", v.height);
}

// ---- boxed 64-bit integers ----

Int64Kind BoxedKind(lua_State* L, int idx) {
    // Values of other types leave here, so the call into Lua below is made only for cdata.
    if (lua_type(L, idx) != kTypeCData) return Int64Kind::None;
    // Must come before the pushes: a negative index would point at another slot once the registry
    // function is on the stack.
    idx = Abs(L, idx);
    lua_pushlightuserdata(L, const_cast<char*>(&keys::kInt64Kind));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushvalue(L, idx);
    lua_call(L, 1, 1);
    int k = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return k == 1 ? Int64Kind::Signed : k == 2 ? Int64Kind::Unsigned : Int64Kind::None;
}

namespace {
template <class T>
void PushBoxed(lua_State* L, const char* key, T v) {
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_call(L, 0, 1);  // a zeroed box of the type
    // In LuaJIT lua_topointer gives the address of the cdata's contents, so all 64 bits are
    // written in place. Passing the value as a Lua number would lose precision above 2^53:
    // 9007199254740993 would arrive as 9007199254740992.
    std::memcpy(const_cast<void*>(lua_topointer(L, -1)), &v, sizeof v);
}
}  // namespace

void PushInt64(lua_State* L, std::int64_t v) {
    PushBoxed(L, &keys::kInt64Type, v);
}
void PushUInt64(lua_State* L, std::uint64_t v) {
    PushBoxed(L, &keys::kUInt64Type, v);
}

// ---- class tables and metatables ----

namespace {
/// Runs an accessor's get or set; a C++ exception becomes a Lua error that names the property.
template <class F>
void Guarded(lua_State* L, const Accessor& a, F&& access) {
    std::string what;
    try {
        access();
        return;
    } catch (const std::exception& e) {
        // The text is copied because it may die with the exception. The Lua error is raised only
        // after the catch block has ended, so the exception is already disposed of when control
        // leaves through Lua.
        what = e.what();
    }
    detail::RaiseCallError(L, a.site, what.c_str());
}

// Upvalue 1 is the member table and upvalue 2 the ClassInfo. A method is returned as it is, with
// no look at the instance, since the callable checks its own self when called. An accessor needs
// the live object at once, so it is checked here before Get runs.
int InstanceIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    int t = lua_type(L, -1);
    if (t == LUA_TFUNCTION) return 1;
    auto* cls = static_cast<const engine::ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    if (t == LUA_TUSERDATA) {
        auto* a = static_cast<Accessor*>(lua_touserdata(L, -1));
        engine::Object* self = CheckObjectAt(L, 1, *cls, ValueSite(a->site), false);
        Guarded(L, *a, [&] { a->Get(L, self); });
        return 1;
    }
    return luaL_error(L, "%s has no member '%s'", cls->name, lua_tostring(L, 2) ? lua_tostring(L, 2) : "?");
}

int InstanceNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    auto* cls = static_cast<const engine::ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    const char* key = lua_tostring(L, 2) ? lua_tostring(L, 2) : "?";
    if (lua_type(L, -1) == LUA_TUSERDATA) {
        auto* a = static_cast<Accessor*>(lua_touserdata(L, -1));
        // Tested before the instance is looked at, so writing a read-only property gives this
        // message even when the object is gone.
        if (a->readOnly) return luaL_error(L, "%s is read-only", a->site.c_str());
        engine::Object* self = CheckObjectAt(L, 1, *cls, ValueSite(a->site), false);
        // 3 is the stack slot of the assigned value: __newindex receives the table, the key and
        // the value.
        Guarded(L, *a, [&] { a->Set(L, self, 3); });
        return 0;
    }
    if (lua_type(L, -1) == LUA_TFUNCTION) return luaL_error(L, "%s.%s is a method and cannot be set", cls->name, key);
    return luaL_error(L, "%s has no member '%s'", cls->name, key);
}

// Lua calls __index only for keys absent from the class table itself. Functions and enums are
// stored there directly, so what arrives here is a static property or an unknown name. Static
// accessors get a null self.
int ClassIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    auto* cls = static_cast<const engine::ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    if (lua_type(L, -1) == LUA_TUSERDATA) {
        auto* a = static_cast<Accessor*>(lua_touserdata(L, -1));
        Guarded(L, *a, [&] { a->Get(L, nullptr); });
        return 1;
    }
    return luaL_error(L, "%s has no static member '%s'", cls->name, lua_tostring(L, 2) ? lua_tostring(L, 2) : "?");
}

// As with reads, only names absent from the class table arrive. An unknown one raises an error, so
// a misspelt static does not silently become a new field.
int ClassNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    auto* cls = static_cast<const engine::ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    if (lua_type(L, -1) == LUA_TUSERDATA) {
        auto* a = static_cast<Accessor*>(lua_touserdata(L, -1));
        if (a->readOnly) return luaL_error(L, "%s is read-only", a->site.c_str());
        Guarded(L, *a, [&] { a->Set(L, nullptr, 3); });
        return 0;
    }
    return luaL_error(L, "%s has no static member '%s'", cls->name, lua_tostring(L, 2) ? lua_tostring(L, 2) : "?");
}

int NoConstructor(lua_State* L) {
    auto* cls = static_cast<const engine::ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    return luaL_error(L, "%s cannot be constructed by scripts", cls->name);
}

// The upvalues are the count n, the entry array, the n callables and the site name. With n = 2 the
// callables are at 3 and 4 and the name at 5. The first match wins, so where two overloads accept
// the same arguments, the one bound earlier is called.
int OverloadDispatch(lua_State* L) {
    int n = static_cast<int>(lua_tointeger(L, lua_upvalueindex(1)));
    auto* entries = static_cast<const OverloadEntry*>(lua_touserdata(L, lua_upvalueindex(2)));
    for (int i = 0; i < n; ++i) {
        void* self = lua_touserdata(L, lua_upvalueindex(3 + i));
        if (entries[i].matches(self, L)) return entries[i].call(self, L);
    }
    const char* site = lua_tostring(L, lua_upvalueindex(3 + n));
    std::string got;
    for (int i = 1; i <= lua_gettop(L); ++i) {
        if (i > 1) got += ", ";
        got += TypeNameAt(L, i);
    }
    return luaL_error(L, "%s: no overload takes (%s)", site, got.c_str());
}

/// The table at a dotted path of globals, made where missing ("Zub.PacketStream" makes Zub).
void PushPathTable(lua_State* L, const std::string& path) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::size_t start = 0;
    for (;;) {
        auto dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        lua_pushstring(L, part.c_str());
        lua_rawget(L, -2);  // raw: a class table's metatable refuses unknown names
        // A name that is missing or holds something other than a table gets a new one. At the
        // rawset the stack is parent, new table, key, copy, so -4 is the parent.
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushstring(L, part.c_str());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        // Drops the parent, so exactly one table is on the stack at each step. For
        // "Zub.PacketStream" the first round handles "Zub" and sets `start` to 4; the second finds
        // no further dot and returns.
        lua_remove(L, -2);
        if (dot == std::string::npos) return;
        start = dot + 1;
    }
}
}  // namespace

// Follows the same path as PushPathTable but creates nothing. Leaves nil for a null class or when
// a part of the path is missing.
void PushClassTable(lua_State* L, const engine::ClassInfo* cls) {
    if (!cls) {
        lua_pushnil(L);
        return;
    }
    std::string path = cls->name;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::size_t start = 0;
    for (;;) {
        auto dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!lua_istable(L, -1)) break;
        lua_pushstring(L, part.c_str());
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (dot == std::string::npos) {
            // The table found must carry this class's own mark, so a global that a script has
            // replaced with another table yields nil.
            if (ClassTableClass(L, -1) == cls) return;
            break;
        }
        start = dot + 1;
    }
    lua_pop(L, 1);
    lua_pushnil(L);
}

// The three tables stay on the stack at fixed positions until Finish removes them. Code that binds
// in between must leave the stack balanced above them, because values are stored by these indices.
Binder::Binder(lua_State* L, const engine::ClassInfo& cls) : L_(L), cls_(cls) {
    lua_newtable(L);
    members_ = lua_gettop(L);
    lua_newtable(L);
    statics_ = lua_gettop(L);
    lua_newtable(L);
    userdata_ = lua_gettop(L);
}

// Takes the accessor from the top of the stack; lua_setfield pops it.
void Binder::StoreAccessor(const std::string& name, bool isStatic) {
    lua_setfield(L_, isStatic ? statics_ : members_, name.c_str());
}

void Binder::StoreCallable(const std::string& name, bool isStatic, lua_CFunction single, OverloadEntry entry) {
    // The prefix keeps a static and an instance function of the same name in separate overload
    // sets.
    std::string key = (isStatic ? "s:" : "i:") + name;
    auto it = overloads_.find(key);
    if (it == overloads_.end()) {
        lua_newtable(L_);
        lua_pushvalue(L_, -1);
        lua_setfield(L_, userdata_, key.c_str());
        lua_pop(L_, 1);
        it = overloads_.emplace(key, Overloads{isStatic, {}, 0}).first;
        order_.push_back(key);
    }
    auto& o = it->second;
    o.fns.emplace_back(single, entry);
    lua_getfield(L_, userdata_, key.c_str());
    lua_pushvalue(L_, -2);
    // The callable lands at the same position as its entry in `o.fns`, shifted by one for Lua:
    // fns[0] belongs to list[1]. Finish relies on this when it pairs them.
    lua_rawseti(L_, -2, static_cast<int>(o.fns.size()));
    lua_pop(L_, 2);  // the list and the userdata
}

Binder& Binder::Enum(const char* name, std::initializer_list<engine::EnumValue> values) {
    lua_newtable(L_);
    for (auto& v : values) {
        lua_pushnumber(L_, static_cast<lua_Number>(v.value));
        lua_setfield(L_, -2, v.name);
    }
    // Parked under an "e:" key, which cannot meet the "s:" and "i:" keys of functions, until
    // Finish moves it into the class table.
    lua_setfield(L_, userdata_, (std::string("e:") + name).c_str());
    order_.push_back(std::string("e:") + name);
    return *this;
}

void Binder::Finish() {
    // Runs before `order_` is walked, so that functions bound while making a field would still
    // reach the class table.
    for (auto& f : fields_) {
        if (!f.options.scripted) continue;
        f.make(*this, f.options.scriptName ? f.options.scriptName : f.name, f.options.readOnly);
    }
    fields_.clear();

    // The class table, at its dotted name (reused when a nested class already made it).
    PushPathTable(L_, cls_.name);
    int ct = lua_gettop(L_);

    // The nil reserves a fixed slot, which is filled by lua_replace if a constructor turns up and
    // tested with lua_isnil further down.
    lua_pushnil(L_);  // the constructor, when there is one
    int ctor = lua_gettop(L_);
    for (auto& key : order_) {
        if (key.rfind("e:", 0) == 0) {
            lua_pushstring(L_, key.c_str() + 2);
            lua_getfield(L_, userdata_, key.c_str());
            lua_rawset(L_, ct);
            continue;
        }
        auto& o = overloads_[key];
        std::string name = key.substr(2);
        lua_getfield(L_, userdata_, key.c_str());
        int list = lua_gettop(L_);
        // A lone function skips the dispatcher, so a bad call gets its own precise arity or
        // argument error. The callable becomes upvalue 1, where CallThunk looks for it, and the
        // closure keeps it alive.
        if (o.fns.size() == 1) {
            lua_rawgeti(L_, list, 1);
            lua_pushcclosure(L_, o.fns[0].first, 1);
        } else {
            int n = static_cast<int>(o.fns.size());
            lua_pushinteger(L_, n);
            // The entries are plain function pointers, so this userdata needs no __gc. As an
            // upvalue it lives as long as the closure.
            auto* entries = static_cast<OverloadEntry*>(lua_newuserdata(L_, sizeof(OverloadEntry) * o.fns.size()));
            for (std::size_t i = 0; i < o.fns.size(); ++i) entries[i] = o.fns[i].second;
            for (int i = 1; i <= n; ++i) lua_rawgeti(L_, list, i);
            // Errors name the constructor "new", not by its internal key "__call".
            std::string site = std::string(cls_.name) + "." + (name == "__call" ? "new" : name);
            lua_pushstring(L_, site.c_str());
            lua_pushcclosure(L_, OverloadDispatch, n + 3);
        }
        lua_remove(L_, list);
        if (name == "__call") {
            lua_replace(L_, ctor);
            continue;
        }
        // An instance method goes into both tables: the member table serves obj:Name(...), the
        // class table Class.Name(obj, ...).
        if (!o.isStatic) {
            lua_pushvalue(L_, -1);
            lua_setfield(L_, members_, name.c_str());
        }
        lua_pushstring(L_, name.c_str());
        lua_insert(L_, -2);
        lua_rawset(L_, ct);
    }

    // The class table's metatable: statics, construction, and the class marks.
    lua_createtable(L_, 2, 4);
    int cmt = lua_gettop(L_);
    // Only the address of the ClassInfo is stored, here and in the closures, so it must outlive
    // the Lua state. Slots 1 and 2 are the ones MarkedClass reads.
    lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(&cls_));
    lua_rawseti(L_, cmt, 1);
    lua_pushlightuserdata(L_, const_cast<char*>(&kClassMarker));
    lua_rawseti(L_, cmt, 2);
    lua_pushvalue(L_, statics_);
    lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(&cls_));
    lua_pushcclosure(L_, ClassIndex, 2);
    lua_setfield(L_, cmt, "__index");
    lua_pushvalue(L_, statics_);
    lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(&cls_));
    lua_pushcclosure(L_, ClassNewIndex, 2);
    lua_setfield(L_, cmt, "__newindex");
    if (lua_isnil(L_, ctor)) {
        lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(&cls_));
        lua_pushcclosure(L_, NoConstructor, 1);
    } else {
        lua_pushvalue(L_, ctor);
    }
    lua_setfield(L_, cmt, "__call");
    // From here on a plain read of an unknown name in the class table raises an error, which is
    // why the path walks use raw access.
    lua_setmetatable(L_, ct);

    // The instances' metatable.
    if (!cls_.staticClass) {
        // A static class has no instances, so it gets no instance metatable and no registry entry.
        lua_createtable(L_, 2, 6);
        int mt = lua_gettop(L_);
        lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(&cls_));
        lua_rawseti(L_, mt, 1);
        lua_pushlightuserdata(L_, const_cast<char*>(&kInstanceMarker));
        lua_rawseti(L_, mt, 2);
        lua_pushvalue(L_, members_);
        lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(&cls_));
        lua_pushcclosure(L_, InstanceIndex, 2);
        lua_setfield(L_, mt, "__index");
        lua_pushvalue(L_, members_);
        lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(&cls_));
        lua_pushcclosure(L_, InstanceNewIndex, 2);
        lua_setfield(L_, mt, "__newindex");
        detail::InstallProxyMeta(L_, mt);
        lua_pushlightuserdata(L_, const_cast<char*>(&keys::kMetatables));
        lua_rawget(L_, LUA_REGISTRYINDEX);
        // Keyed by the ClassInfo address, which is how PushMetatableOf finds it when a proxy is
        // made.
        lua_pushlightuserdata(L_, const_cast<engine::ClassInfo*>(&cls_));
        lua_pushvalue(L_, mt);
        lua_rawset(L_, -3);
        lua_pop(L_, 2);
    }
    // Clears everything from the member table up, which ends the use of the stored indices. The
    // member and static tables live on as upvalues of the metamethods.
    lua_settop(L_, members_ - 1);
}

// ---- event proxies ----

namespace {
struct EventProxy {
    void* event;
    const EventOps* ops;
    engine::RefAnchor* anchor;              // the owner, when scene-owned
    std::shared_ptr<engine::Object> owner;  // the owner, when a shared value
    bool isStatic;
    std::string site;
    // A static event has no owner that could die. A shared owner is kept alive by this proxy; for
    // a scene-owned one the anchor's target becomes null on destruction.
    bool Alive() const { return isStatic || owner || (anchor && anchor->target); }
};

EventProxy* CheckEvent(lua_State* L) {
    auto* e = static_cast<EventProxy*>(luaL_checkudata(L, 1, "vantor.event"));
    if (!e->Alive()) luaL_error(L, "%s: its object was destroyed", e->site.c_str());
    return e;
}
int EventAdd(lua_State* L) {
    auto* e = CheckEvent(L);
    // The offset of 1 discounts the event itself in slot 1, so a bad handler in slot 2 is reported
    // as argument #1.
    if (!lua_isfunction(L, 2)) SiteError(L, 2, Site{e->site.c_str(), 1}, "function");
    e->ops->add(L, e->event, 2);
    return 0;
}
int EventRemove(lua_State* L) {
    auto* e = CheckEvent(L);
    if (!lua_isfunction(L, 2)) SiteError(L, 2, Site{e->site.c_str(), 1}, "function");
    // The handler is identified by its address, so a script must pass the same function value it
    // added; a new closure with the same body is a different one.
    lua_pushboolean(L, e->ops->remove(e->event, lua_topointer(L, 2)));
    return 1;
}
// Gives up only the hold on the owner. The event is not touched, so collecting this proxy does not
// by itself remove handlers.
int EventGc(lua_State* L) {
    auto* e = static_cast<EventProxy*>(lua_touserdata(L, 1));
    if (e->anchor) e->anchor->Release();
    e->~EventProxy();
    return 0;
}
}  // namespace

void PushEventProxy(lua_State* L, void* event, const EventOps& ops, int ownerIdx, const std::string& site) {
    auto* e =
        new (lua_newuserdata(L, sizeof(EventProxy))) EventProxy{event, &ops, nullptr, nullptr, ownerIdx == 0, site};
    // 0 marks a static event. Any other index must be positive and refer to a proxy, since the new
    // userdata has already shifted negative ones.
    if (ownerIdx != 0) {
        auto* p = ProxyAt(L, ownerIdx);
        e->owner = p->owner;
        e->anchor = p->anchor;
        // The event proxy takes its own reference, so it can outlast the object's proxy; EventGc
        // releases it.
        if (e->anchor) e->anchor->Retain();
    }
    // True only when the metatable was just created, so the functions are installed once; either
    // way it is left on the stack for lua_setmetatable.
    if (luaL_newmetatable(L, "vantor.event")) {
        lua_pushcfunction(L, EventGc);
        lua_setfield(L, -2, "__gc");
        lua_createtable(L, 0, 2);
        lua_pushcfunction(L, EventAdd);
        lua_setfield(L, -2, "Add");
        lua_pushcfunction(L, EventRemove);
        lua_setfield(L, -2, "Remove");
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

}  // namespace script
