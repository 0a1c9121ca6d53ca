#pragma once
// Conversions between C++ values and the Lua stack, chosen at compile time. Check reads an argument (raising a Lua
// error that names the call site), Is tells whether a value fits (overload choice), Push pushes a result.
//
// Arrays, lists and maps cross as tables, by value, counted from 1; an array also carries `n`. Byte arrays are
// strings. Vectors, colours and rectangles are tables with named members. Enumerations are numbers. 64-bit integers
// are LuaJIT's boxed ones, exact both ways; a plain number is accepted too.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/vertex.h"
#include "script/proxy.h"

namespace engine {
struct Ray;
struct Bounds;
struct Touch;
struct OptionData;
}  // namespace engine

namespace script {

/// Where a conversion happens, for error messages: "Engine.Transform.SetParent", and how many leading stack
/// slots are not counted as arguments (1 for methods, for their self). A value read from within a table is named
/// by the argument that holds the table; a property's self and value are named as no argument at all.
struct Site {
    const char* name;
    int offset = 0;
    int outer = 0;          // the stack index of the argument whose table holds the value, or 0
    bool property = false;  // the self or the value of a property
    /// The site of the values within the table at `idx`.
    Site Within(lua_State* L, int idx) const {
        Site in = *this;
        if (!in.outer) in.outer = idx < 0 ? lua_gettop(L) + idx + 1 : idx;
        return in;
    }
};
[[noreturn]] void SiteError(lua_State* L, int idx, const Site& site, const char* expected);

// 64-bit integers.
enum class Int64Kind { None, Signed, Unsigned };
Int64Kind BoxedKind(lua_State* L, int idx);
void PushInt64(lua_State* L, std::int64_t v);
void PushUInt64(lua_State* L, std::uint64_t v);

template <class T, class = void>
struct Stack;

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <>
struct Stack<bool> {
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
    static bool Check(lua_State* L, int i, const Site& s) {
        if (lua_type(L, i) != LUA_TBOOLEAN) SiteError(L, i, s, "boolean");
        return lua_toboolean(L, i) != 0;
    }
    static void Push(lua_State* L, bool v) { lua_pushboolean(L, v); }
};

namespace detail {
template <class T>
bool NumberFits(double d) {
    if (std::isnan(d)) return false;
    if constexpr (std::is_integral_v<T>) {
        // Truncates toward zero, as an integer parameter takes a number.
        return d >= static_cast<double>(std::numeric_limits<T>::min()) - 0.999 &&
               d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    }
    return true;
}
}  // namespace detail

template <class T>
struct Stack<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Is(lua_State* L, int i) {
        return lua_type(L, i) == LUA_TNUMBER || (lua_type(L, i) == kTypeCData && BoxedKind(L, i) != Int64Kind::None);
    }
    static T Check(lua_State* L, int i, const Site& s) {
        if (lua_type(L, i) == LUA_TNUMBER) {
            double d = lua_tonumber(L, i);
            if (!detail::NumberFits<T>(d)) SiteError(L, i, s, "number in range");
            return static_cast<T>(d);
        }
        if (lua_type(L, i) == kTypeCData) {
            auto kind = BoxedKind(L, i);
            if (kind == Int64Kind::Signed) {
                std::int64_t v;
                std::memcpy(&v, lua_topointer(L, i), sizeof v);
                if constexpr (std::is_integral_v<T>) {
                    if (!std::in_range<T>(v)) SiteError(L, i, s, "integer in range");
                }
                return static_cast<T>(v);
            }
            if (kind == Int64Kind::Unsigned) {
                std::uint64_t v;
                std::memcpy(&v, lua_topointer(L, i), sizeof v);
                if constexpr (std::is_integral_v<T>) {
                    if (!std::in_range<T>(v)) SiteError(L, i, s, "integer in range");
                }
                return static_cast<T>(v);
            }
        }
        SiteError(L, i, s, "number");
    }
    static void Push(lua_State* L, T v) {
        if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, long long>) {
            PushInt64(L, static_cast<std::int64_t>(v));
        } else if constexpr (std::is_same_v<T, std::uint64_t> || std::is_same_v<T, unsigned long long>) {
            PushUInt64(L, static_cast<std::uint64_t>(v));
        } else {
            lua_pushnumber(L, static_cast<lua_Number>(v));
        }
    }
};

template <class E>
struct Stack<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static bool Is(lua_State* L, int i) { return Stack<U>::Is(L, i); }
    static E Check(lua_State* L, int i, const Site& s) { return static_cast<E>(Stack<U>::Check(L, i, s)); }
    static void Push(lua_State* L, E v) { lua_pushnumber(L, static_cast<lua_Number>(static_cast<U>(v))); }
};

template <>
struct Stack<std::string> {
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER; }
    static std::string Check(lua_State* L, int i, const Site& s) {
        std::size_t n = 0;
        if (!Is(L, i)) SiteError(L, i, s, "string");
        const char* p = lua_tolstring(L, i, &n);
        return std::string(p, n);
    }
    static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
};
template <>
struct Stack<std::string_view> {
    static bool Is(lua_State* L, int i) { return Stack<std::string>::Is(L, i); }
    static std::string_view Check(lua_State* L, int i, const Site& s) {
        std::size_t n = 0;
        if (!Is(L, i)) SiteError(L, i, s, "string");
        const char* p = lua_tolstring(L, i, &n);
        return {p, n};
    }
    static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};
template <>
struct Stack<const char*> {
    static bool Is(lua_State* L, int i) { return Stack<std::string>::Is(L, i); }
    static const char* Check(lua_State* L, int i, const Site& s) {
        if (!Is(L, i)) SiteError(L, i, s, "string");
        return lua_tostring(L, i);
    }
    static void Push(lua_State* L, const char* v) {
        if (v) {
            lua_pushstring(L, v);
        } else {
            lua_pushnil(L);
        }
    }
};

/// Byte arrays are Lua strings.
template <>
struct Stack<std::vector<std::uint8_t>> {
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static std::vector<std::uint8_t> Check(lua_State* L, int i, const Site& s) {
        if (!Is(L, i)) SiteError(L, i, s, "string of bytes");
        std::size_t n = 0;
        auto* p = reinterpret_cast<const std::uint8_t*>(lua_tolstring(L, i, &n));
        return {p, p + n};
    }
    static void Push(lua_State* L, const std::vector<std::uint8_t>& v) {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
};

/// A byte span reads a copy of a string (the call may change it) and pushes as a string.
template <>
struct Stack<std::span<std::uint8_t>> {
    static void Push(lua_State* L, std::span<const std::uint8_t> v) {
        lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
    }
};
template <>
struct Stack<std::span<const std::uint8_t>> : Stack<std::span<std::uint8_t>> {};

template <class T>
struct Stack<std::optional<T>> {
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || Stack<T>::Is(L, i); }
    static std::optional<T> Check(lua_State* L, int i, const Site& s) {
        if (lua_isnoneornil(L, i)) return std::nullopt;
        return Stack<T>::Check(L, i, s);
    }
    static void Push(lua_State* L, const std::optional<T>& v) {
        if (v) {
            Stack<T>::Push(L, *v);
        } else {
            lua_pushnil(L);
        }
    }
};

// ---- value types with named members ----
namespace detail {
float FieldNumber(lua_State* L, int tableIdx, const char* key, float fallback);
void SetFieldNumber(lua_State* L, const char* key, double v);
}  // namespace detail

#define VANTOR_TABLE_VALUE(T)                                             \
    template <>                                                           \
    struct Stack<T> {                                                     \
        static bool Is(lua_State* L, int i) { return lua_istable(L, i); } \
        static T Check(lua_State* L, int i, const Site& s);               \
        static void Push(lua_State* L, const T& v);                       \
    };
VANTOR_TABLE_VALUE(glm::vec2)
VANTOR_TABLE_VALUE(glm::vec3)
VANTOR_TABLE_VALUE(glm::vec4)
VANTOR_TABLE_VALUE(glm::quat)
VANTOR_TABLE_VALUE(engine::Color)
VANTOR_TABLE_VALUE(engine::Rect)
#undef VANTOR_TABLE_VALUE

/// Integer cells cross as tables {x, y, z} too; a fractional member is rounded to the nearest cell.
template <>
struct Stack<glm::ivec3> {
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static glm::ivec3 Check(lua_State* L, int i, const Site& s) {
        glm::vec3 v = Stack<glm::vec3>::Check(L, i, s);
        return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                static_cast<int>(std::lround(v.z))};
    }
    static void Push(lua_State* L, const glm::ivec3& v) { Stack<glm::vec3>::Push(L, glm::vec3(v)); }
};

/// A mesh vertex crosses as {position = {x, y, z}, color = {r, g, b, a}, uv = {x, y}}; members left out keep
/// their defaults.
template <>
struct Stack<engine::Vertex> {
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static engine::Vertex Check(lua_State* L, int i, const Site& s) {
        if (!lua_istable(L, i)) SiteError(L, i, s, "table");
        if (i < 0) i = lua_gettop(L) + i + 1;
        const Site in = s.Within(L, i);
        engine::Vertex v;
        lua_getfield(L, i, "position");
        if (!lua_isnil(L, -1)) v.position = Stack<glm::vec3>::Check(L, -1, in);
        lua_getfield(L, i, "color");
        if (!lua_isnil(L, -1)) v.color = engine::PackColor(Stack<engine::Color>::Check(L, -1, in));
        lua_getfield(L, i, "uv");
        if (!lua_isnil(L, -1)) v.uv = Stack<glm::vec2>::Check(L, -1, in);
        lua_pop(L, 3);
        return v;
    }
    static void Push(lua_State* L, const engine::Vertex& v) {
        lua_createtable(L, 0, 3);
        Stack<glm::vec3>::Push(L, v.position);
        lua_setfield(L, -2, "position");
        Stack<engine::Color>::Push(L, engine::UnpackColor(v.color));
        lua_setfield(L, -2, "color");
        Stack<glm::vec2>::Push(L, v.uv);
        lua_setfield(L, -2, "uv");
    }
};

// ---- plain records described by fields (rays, bounds, touches) ----
// They cross as tables by value: every field and read-only property is written; fields are read back.
template <class T>
struct IsDescribedValue : std::false_type {};
template <>
struct IsDescribedValue<engine::Ray> : std::true_type {};
template <>
struct IsDescribedValue<engine::Bounds> : std::true_type {};
template <>
struct IsDescribedValue<engine::Touch> : std::true_type {};
template <>
struct IsDescribedValue<engine::OptionData> : std::true_type {};
template <>
struct IsDescribedValue<engine::VertexList> : std::true_type {};

namespace detail {
template <class T>
class ValueWriter : public engine::NullReader {
  public:
    ValueWriter(lua_State* L, const T& v) : L_(L), v_(v) {}
    template <class M>
    engine::FieldOptions& Field(const char* name, M T::*member) {
        Stack<Bare<M>>::Push(L_, v_.*member);
        lua_setfield(L_, -2, name);
        return Scratch();
    }
    template <class G, class... Rest>
    ValueWriter& Property(const char* name, G getter, Rest&&...) {
        Stack<Bare<decltype((v_.*getter)())>>::Push(L_, (v_.*getter)());
        lua_setfield(L_, -2, name);
        return *this;
    }

  private:
    lua_State* L_;
    const T& v_;
};

template <class T>
class ValueReader : public engine::NullReader {
  public:
    ValueReader(lua_State* L, int idx, const Site& s, T& v) : L_(L), idx_(idx), s_(s), v_(v) {}
    template <class M>
    engine::FieldOptions& Field(const char* name, M T::*member) {
        lua_getfield(L_, idx_, name);
        if (!lua_isnil(L_, -1)) v_.*member = Stack<Bare<M>>::Check(L_, -1, s_);
        lua_pop(L_, 1);
        return Scratch();
    }

  private:
    lua_State* L_;
    int idx_;
    const Site& s_;
    T& v_;
};
}  // namespace detail

template <class T>
struct Stack<T, std::enable_if_t<IsDescribedValue<T>::value>> {
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static T Check(lua_State* L, int i, const Site& s) {
        if (!lua_istable(L, i)) SiteError(L, i, s, "table");
        if (i < 0) i = lua_gettop(L) + i + 1;
        T v{};
        const Site in = s.Within(L, i);
        detail::ValueReader<T> r(L, i, in, v);
        T::Describe(r);
        return v;
    }
    static void Push(lua_State* L, const T& v) {
        lua_newtable(L);
        detail::ValueWriter<T> w(L, v);
        T::Describe(w);
    }
};

/// Fixed arrays (the four corners of a rectangle) cross as arrays with `n`.
template <class T, std::size_t N>
struct Stack<std::array<T, N>> {
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static std::array<T, N> Check(lua_State* L, int i, const Site& s) {
        if (!lua_istable(L, i)) SiteError(L, i, s, "table");
        if (i < 0) i = lua_gettop(L) + i + 1;
        std::array<T, N> out{};
        const Site in = s.Within(L, i);
        for (std::size_t k = 0; k < N; ++k) {
            lua_rawgeti(L, i, static_cast<int>(k + 1));
            if (!lua_isnil(L, -1)) out[k] = Stack<T>::Check(L, -1, in);
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, const std::array<T, N>& v) {
        lua_createtable(L, static_cast<int>(N), 1);
        for (std::size_t k = 0; k < N; ++k) {
            Stack<T>::Push(L, v[k]);
            lua_rawseti(L, -2, static_cast<int>(k + 1));
        }
        lua_pushnumber(L, static_cast<lua_Number>(N));
        lua_setfield(L, -2, "n");
    }
};

// ---- host objects ----
template <class T>
constexpr bool kIsObject = std::is_base_of_v<engine::Object, T>;

/// The object at `idx` when it is a live instance of `cls` (null for nil when `nullable`); a Lua error naming the
/// call site and the argument otherwise. One look at the metatable.
engine::Object* CheckObjectAt(lua_State* L, int idx, const engine::ClassInfo& cls, const Site& s, bool nullable);

template <class T>
struct Stack<T*, std::enable_if_t<kIsObject<T>>> {
    using U = std::remove_cv_t<T>;
    static bool Is(lua_State* L, int i) { return IsObject(L, i, U::StaticClass(), true); }
    static T* Check(lua_State* L, int i, const Site& s) {
        return static_cast<T*>(CheckObjectAt(L, i, U::StaticClass(), s, true));
    }
    static void Push(lua_State* L, T* v) { PushObject(L, const_cast<U*>(v)); }
};
template <class T>
struct Stack<T&, std::enable_if_t<kIsObject<std::remove_cv_t<T>>>> {
    using U = std::remove_cv_t<T>;
    static bool Is(lua_State* L, int i) { return IsObject(L, i, U::StaticClass(), false); }
    static T& Check(lua_State* L, int i, const Site& s) {
        return *static_cast<T*>(CheckObjectAt(L, i, U::StaticClass(), s, false));
    }
    static void Push(lua_State* L, T& v) { PushObject(L, const_cast<U*>(&v)); }
};
template <class T>
struct Stack<engine::Ref<T>> {
    static bool Is(lua_State* L, int i) { return Stack<T*>::Is(L, i); }
    static engine::Ref<T> Check(lua_State* L, int i, const Site& s) { return Stack<T*>::Check(L, i, s); }
    static void Push(lua_State* L, const engine::Ref<T>& v) { PushObject(L, v.Get()); }
};
template <class T>
struct Stack<std::shared_ptr<T>, std::enable_if_t<kIsObject<T>>> {
    static bool Is(lua_State* L, int i) { return Stack<T*>::Is(L, i); }
    static std::shared_ptr<T> Check(lua_State* L, int i, const Site& s) {
        T* raw = Stack<T*>::Check(L, i, s);
        if (!raw) return nullptr;
        auto sp = SharedOf(L, i);
        if (!sp) SiteError(L, i, s, "shared value");
        return std::static_pointer_cast<T>(sp);
    }
    static void Push(lua_State* L, const std::shared_ptr<T>& v) { PushShared(L, v); }
};

/// A class, passed as its class table (`obj:AddComponent(TilemapSoldierLine)`).
template <>
struct Stack<const engine::ClassInfo&> {
    static bool Is(lua_State* L, int i) { return ClassTableClass(L, i) != nullptr; }
    static const engine::ClassInfo& Check(lua_State* L, int i, const Site& s) {
        auto* c = ClassTableClass(L, i);
        if (!c) SiteError(L, i, s, "class");
        return *c;
    }
};

/// A class given back to scripts is its class table (nil when the class is not installed).
void PushClassTable(lua_State* L, const engine::ClassInfo* cls);
template <>
struct Stack<const engine::ClassInfo*> {
    static void Push(lua_State* L, const engine::ClassInfo* c) { PushClassTable(L, c); }
};

// ---- containers ----
namespace detail {
int ArrayLength(lua_State* L, int idx);  // `n` when present, else the length
}

template <class T>
struct Stack<std::vector<T>, std::enable_if_t<!std::is_same_v<T, std::uint8_t>>> {
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static std::vector<T> Check(lua_State* L, int i, const Site& s) {
        if (!lua_istable(L, i)) SiteError(L, i, s, "table");
        if (i < 0) i = lua_gettop(L) + i + 1;
        int n = detail::ArrayLength(L, i);
        const Site in = s.Within(L, i);
        std::vector<T> out;
        out.reserve(static_cast<std::size_t>(n));
        for (int k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, k);
            out.push_back(Stack<T>::Check(L, -1, in));
            lua_pop(L, 1);
        }
        return out;
    }
    static void Push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 1);
        int k = 0;
        for (const auto& e : v) {
            if constexpr (std::is_same_v<T, bool>) {
                Stack<bool>::Push(L, static_cast<bool>(e));
            } else {
                Stack<T>::Push(L, e);
            }
            lua_rawseti(L, -2, ++k);
        }
        lua_pushnumber(L, static_cast<lua_Number>(v.size()));
        lua_setfield(L, -2, "n");
    }
};

template <class M>
struct MapStack {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static M Check(lua_State* L, int i, const Site& s) {
        if (!lua_istable(L, i)) SiteError(L, i, s, "table");
        if (i < 0) i = lua_gettop(L) + i + 1;
        M out;
        const Site in = s.Within(L, i);
        lua_pushnil(L);
        while (lua_next(L, i)) {
            lua_pushvalue(L, -2);  // keep the key intact for lua_next
            out.emplace(Stack<K>::Check(L, -1, in), Stack<V>::Check(L, -2, in));
            lua_pop(L, 2);
        }
        return out;
    }
    static void Push(lua_State* L, const M& m) {
        lua_createtable(L, 0, static_cast<int>(m.size()));
        for (const auto& [k, v] : m) {
            Stack<K>::Push(L, k);
            Stack<V>::Push(L, v);
            lua_rawset(L, -3);
        }
    }
};
template <class K, class V, class C, class A>
struct Stack<std::map<K, V, C, A>> : MapStack<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Stack<std::unordered_map<K, V, H, E, A>> : MapStack<std::unordered_map<K, V, H, E, A>> {};

// ---- reading any argument as its declared parameter type ----
template <class T>
struct Arg {
    using Stored = Bare<T>;
    static bool Is(lua_State* L, int i) { return Stack<Stored>::Is(L, i); }
    static Stored Check(lua_State* L, int i, const Site& s) { return Stack<Stored>::Check(L, i, s); }
};
template <class T>
struct Arg<T*> {
    using Stored = T*;
    static bool Is(lua_State* L, int i) { return Stack<T*>::Is(L, i); }
    static T* Check(lua_State* L, int i, const Site& s) { return Stack<T*>::Check(L, i, s); }
};
template <class T>
requires kIsObject<std::remove_cv_t<T>>
struct Arg<T&> {
    using Stored = std::reference_wrapper<T>;
    static bool Is(lua_State* L, int i) { return Stack<T&>::Is(L, i); }
    static Stored Check(lua_State* L, int i, const Site& s) { return std::ref(Stack<T&>::Check(L, i, s)); }
};
template <>
struct Arg<const engine::ClassInfo&> {
    using Stored = std::reference_wrapper<const engine::ClassInfo>;
    static bool Is(lua_State* L, int i) { return Stack<const engine::ClassInfo&>::Is(L, i); }
    static Stored Check(lua_State* L, int i, const Site& s) {
        return std::cref(Stack<const engine::ClassInfo&>::Check(L, i, s));
    }
};

template <class B>
requires std::is_same_v<std::remove_const_t<B>, std::uint8_t>
struct Arg<std::span<B>> {
    using Stored = std::vector<std::uint8_t>;
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static Stored Check(lua_State* L, int i, const Site& s) { return Stack<std::vector<std::uint8_t>>::Check(L, i, s); }
};

/// Non-const references to value types are out arguments: not read, returned as further results.
template <class T>
constexpr bool kIsOut =
    std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>> && !kIsObject<Bare<T>>;

template <class T>
void Push(lua_State* L, T&& v) {
    Stack<Bare<T>>::Push(L, std::forward<T>(v));
}

}  // namespace script
