#pragma once
// References from C++ to Lua values: LuaRef keeps any value alive, LuaFunction calls one. Both are harmless after
// their machine closed (they then do nothing). `Value` is a dynamic value for calls whose arguments have no fixed
// types (calls into Lua by name).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "script/stack.h"

namespace script {

class Machine;

/// A registry reference to one Lua value. Copies share it; the last one releases it.
class LuaRef {
  public:
    LuaRef() = default;
    /// References the value at `idx` (nil gives an empty reference).
    LuaRef(lua_State* L, int idx);
    explicit operator bool() const { return cell_ != nullptr; }
    /// Pushes the value (nil when empty or when the machine closed). Returns whether something real was pushed.
    bool Push(lua_State* L) const;
    /// The machine, while it is open.
    lua_State* State() const;
    /// An identity for comparisons (the Lua object's address).
    const void* Identity() const;
    void Reset() { cell_.reset(); }

  private:
    struct Cell;
    std::shared_ptr<Cell> cell_;
};

/// A Lua function held by the host. Calling it when the machine closed, or when empty, does nothing.
class LuaFunction {
  public:
    LuaFunction() = default;
    LuaFunction(lua_State* L, int idx) : ref_(L, idx) {}
    explicit operator bool() const { return bool(ref_); }
    const void* Identity() const { return ref_.Identity(); }
    void Reset() { ref_.Reset(); }
    const LuaRef& ref() const { return ref_; }

    /// Calls with the arguments and discards the results. An error is logged with its traceback and reported as
    /// uncaught; the call then returns false.
    template <class... A>
    bool Call(A&&... args) const {
        lua_State* L = ref_.State();
        if (!L) return false;
        int top = lua_gettop(L);
        ref_.Push(L);
        (script::Push(L, std::forward<A>(args)), ...);
        bool ok = ProtectedCall(L, static_cast<int>(sizeof...(A)), 0);
        lua_settop(L, top);
        return ok;
    }
    /// Calls and converts the first result (nullopt on error or on a result that does not convert).
    template <class R, class... A>
    std::optional<R> Invoke(A&&... args) const {
        lua_State* L = ref_.State();
        if (!L) return std::nullopt;
        int top = lua_gettop(L);
        ref_.Push(L);
        (script::Push(L, std::forward<A>(args)), ...);
        std::optional<R> out;
        if (ProtectedCall(L, static_cast<int>(sizeof...(A)), 1) && Stack<R>::Is(L, -1))
            out = Stack<R>::Check(L, -1, Site{"callback"});
        lua_settop(L, top);
        return out;
    }

    /// pcall with a traceback; errors are logged and reported. The results stay on the stack on success.
    static bool ProtectedCall(lua_State* L, int nargs, int nresults);

  private:
    LuaRef ref_;
};

/// A value of any Lua type, as host code passes it to calls by name.
struct Value {
    struct Nil {};
    struct ObjectValue {
        engine::Object* ptr = nullptr;
        std::shared_ptr<engine::Object> owner;
        engine::Ref<engine::Object> weak;
    };
    std::variant<Nil, bool, double, std::int64_t, std::uint64_t, std::string, ObjectValue, LuaRef> v;

    Value() = default;
    Value(bool b) : v(b) {}                        // NOLINT: values convert implicitly, as arguments of calls do
    Value(int i) : v(static_cast<double>(i)) {}    // NOLINT
    Value(double d) : v(d) {}                      // NOLINT
    Value(float f) : v(static_cast<double>(f)) {}  // NOLINT
    Value(std::int64_t i) : v(i) {}                // NOLINT
    Value(const char* s) : v(std::string(s)) {}    // NOLINT
    Value(std::string s) : v(std::move(s)) {}      // NOLINT
    Value(engine::Object* o);                      // NOLINT
    Value(std::shared_ptr<engine::Object> o);      // NOLINT
    Value(LuaRef r) : v(std::move(r)) {}           // NOLINT

    bool IsNil() const { return std::holds_alternative<Nil>(v); }
    const std::string* AsString() const { return std::get_if<std::string>(&v); }
    std::optional<double> AsNumber() const;
    std::optional<bool> AsBool() const {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        return std::nullopt;
    }
    engine::Object* AsObject() const;
};

template <>
struct Stack<Value> {
    static bool Is(lua_State*, int) { return true; }
    static Value Check(lua_State* L, int i, const Site& s);
    static void Push(lua_State* L, const Value& v);
};
/// The remaining arguments of a call, whatever their number and types (the last parameter only).
struct VarArgs {
    std::vector<Value> values;
};

template <>
struct Stack<LuaRef> {
    static bool Is(lua_State*, int) { return true; }
    static LuaRef Check(lua_State* L, int i, const Site&) { return LuaRef(L, i); }
    static void Push(lua_State* L, const LuaRef& v) { v.Push(L); }
};
template <>
struct Stack<LuaFunction> {
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
    static LuaFunction Check(lua_State* L, int i, const Site& s) {
        if (lua_isnoneornil(L, i)) return {};
        if (!lua_isfunction(L, i)) SiteError(L, i, s, "function");
        return LuaFunction(L, i);
    }
    static void Push(lua_State* L, const LuaFunction& f) { f.ref().Push(L); }
};

/// The callback made from a Lua function. It keeps the function, so that reading the callback back gives it.
template <class R, class... A>
struct LuaCallback {
    LuaFunction fn;
    R operator()(A... args) const {
        if constexpr (std::is_void_v<R>) {
            fn.Call(args...);
        } else {
            auto r = fn.template Invoke<R>(args...);
            return r ? std::move(*r) : R{};
        }
    }
};

/// A Lua function serves wherever a callback is taken, and is what the callback reads back as. A callback the
/// host set itself has no Lua form and reads as nil.
template <class R, class... A>
struct Stack<std::function<R(A...)>> {
    static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
    static std::function<R(A...)> Check(lua_State* L, int i, const Site& s) {
        if (lua_isnoneornil(L, i)) return {};
        if (!lua_isfunction(L, i)) SiteError(L, i, s, "function");
        return LuaCallback<R, A...>{LuaFunction(L, i)};
    }
    static void Push(lua_State* L, const std::function<R(A...)>& f) {
        if (const auto* made = f.template target<LuaCallback<R, A...>>())
            made->fn.ref().Push(L);
        else
            lua_pushnil(L);
    }
};

}  // namespace script
