#pragma once
// One bound function: its arguments read straight off the stack into the parameter types, the call, and its
// results pushed. A C++ exception becomes a Lua error that names the function.
#include <array>
#include <exception>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/describe.h"
#include "script/function.h"

namespace script {

/// Base of everything a bound class keeps in Lua memory (callables, accessors); destroyed by the userdata's __gc.
struct Member {
    virtual ~Member() = default;
};
/// Places a Member into a new full userdata on the stack.
template <class M, class... A>
M* NewMember(lua_State* L, A&&... args);
void SetMemberMetatable(lua_State* L);

/// A function as a list of parameter types and a return type.
template <class F>
struct CallOperatorTraits;
template <class F>
struct FnTraits : CallOperatorTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Return = R;
    using Params = std::tuple<A...>;
    using Class = void;
    static constexpr bool kMember = false;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Return = R;
    using Params = std::tuple<A...>;
    using Class = C;
    static constexpr bool kMember = true;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};
// Lambdas: the call operator's signature, seen as a plain function.
template <class L, class R, class... A>
struct CallOperatorTraits<R (L::*)(A...) const> {
    using Return = R;
    using Params = std::tuple<A...>;
    using Class = void;
    static constexpr bool kMember = false;
};

namespace detail {
template <class Tuple, std::size_t... I>
constexpr auto LuaSlots(std::index_sequence<I...>) {
    // For each parameter: its Lua argument number (0-based), or -1 for an out argument.
    std::array<int, sizeof...(I)> slots{};
    int next = 0;
    ((slots[I] = kIsOut<std::tuple_element_t<I, Tuple>> ? -1 : next++), ...);
    return slots;
}
template <class Tuple, std::size_t... I>
constexpr int CountIn(std::index_sequence<I...>) {
    return (0 + ... +
            (kIsOut<std::tuple_element_t<I, Tuple>> || std::is_same_v<Bare<std::tuple_element_t<I, Tuple>>, VarArgs>
                 ? 0
                 : 1));
}
template <class Tuple>
constexpr bool EndsWithVarArgs() {
    if constexpr (std::tuple_size_v<Tuple> == 0) {
        return false;
    } else {
        return std::is_same_v<Bare<std::tuple_element_t<std::tuple_size_v<Tuple> - 1, Tuple>>, VarArgs>;
    }
}
template <class T>
struct Decayed {
    using type = typename Arg<T>::Stored;
};
template <class T>
requires kIsOut<T>
struct Decayed<T> {
    using type = Bare<T>;
};
[[noreturn]] void RaiseCallError(lua_State* L, const std::string& site, const char* what);
[[noreturn]] void RaiseArity(lua_State* L, const std::string& site, int given, int least, int most);
}  // namespace detail

/// `Self` is the class whose instance comes first (for methods), or void (statics and constructors).
/// `SkipFirst`: the function's first parameter is that instance (free functions used as methods).
template <class F, class Defs, class Self>
struct Callable : Member {
    using Traits = FnTraits<F>;
    using All = typename Traits::Params;
    static constexpr bool kMemberFn = Traits::kMember;
    static constexpr bool kSelfParam = !std::is_void_v<Self> && !kMemberFn;  // first parameter is self
    static constexpr std::size_t kAll = std::tuple_size_v<All>;
    static constexpr std::size_t kSkip = kSelfParam ? 1 : 0;

    template <std::size_t... I>
    static auto TailOf(std::index_sequence<I...>) -> std::tuple<std::tuple_element_t<I + kSkip, All>...>;
    using Params = decltype(TailOf(std::make_index_sequence<kAll - kSkip>{}));
    static constexpr std::size_t kParams = std::tuple_size_v<Params>;
    static constexpr auto kSlots = detail::LuaSlots<Params>(std::make_index_sequence<kParams>{});
    static constexpr int kIn = detail::CountIn<Params>(std::make_index_sequence<kParams>{});
    static constexpr bool kVariadic = detail::EndsWithVarArgs<Params>();
    static constexpr int kMost = kVariadic ? 1 << 20 : kIn;
    static constexpr int kDefaults = static_cast<int>(std::tuple_size_v<decltype(Defs::values)>);
    static constexpr int kRequired = kIn - kDefaults;
    static_assert(kRequired >= 0, "more defaults than parameters");

    F fn;
    Defs defaults;
    std::string site;
    int base;  // Lua index of the first argument

    Callable(F f, Defs d, std::string name, int firstArg)
        : fn(std::move(f)), defaults(std::move(d)), site(std::move(name)), base(firstArg) {}

    bool Matches(lua_State* L) const {
        int given = lua_gettop(L) - base + 1;
        if (given < kRequired || given > kMost) return false;
        if constexpr (!std::is_void_v<Self>) {
            if (!IsObject(L, 1, Self::StaticClass(), false)) return false;
        }
        return ArgsMatch(L, given, std::make_index_sequence<kParams>{});
    }

    int Call(lua_State* L) {
        int given = lua_gettop(L) - base + 1;
        if constexpr (!std::is_void_v<Self>) {
            if (given < 0) SiteError(L, 1, SelfSite(), Self::StaticClass().name);  // called with nothing at all
        }
        if (given < kRequired || given > kMost) detail::RaiseArity(L, site, given, kRequired, kMost);
        Site s{site.c_str(), base - 1};
        auto args = ReadArgs(L, given, s, std::make_index_sequence<kParams>{});
        const char* failure = nullptr;
        std::string what;
        int pushed = 0;
        try {
            pushed = Invoke(L, args, std::make_index_sequence<kParams>{});
        } catch (const std::exception& e) {
            what = e.what();
            failure = what.c_str();
        }
        if (failure) detail::RaiseCallError(L, site, failure);
        return pushed;
    }

  private:
    template <std::size_t... I>
    bool ArgsMatch([[maybe_unused]] lua_State* L, [[maybe_unused]] int given, std::index_sequence<I...>) const {
        return (true && ... && ArgMatches<I>(L, given));
    }
    template <std::size_t I>
    bool ArgMatches(lua_State* L, int given) const {
        using P = std::tuple_element_t<I, Params>;
        if constexpr (kIsOut<P> || std::is_same_v<Bare<P>, VarArgs>) {
            return true;
        } else {
            constexpr int slot = kSlots[I];
            if (slot >= given) return true;
            return Arg<P>::Is(L, base + slot);
        }
    }

    template <std::size_t... I>
    auto ReadArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int given, [[maybe_unused]] const Site& s,
                  std::index_sequence<I...>) {
        return std::tuple<typename detail::Decayed<std::tuple_element_t<I, Params>>::type...>(
            ReadArg<I>(L, given, s)...);
    }
    template <std::size_t I>
    auto ReadArg(lua_State* L, int given, const Site& s) ->
        typename detail::Decayed<std::tuple_element_t<I, Params>>::type {
        using P = std::tuple_element_t<I, Params>;
        using D = typename detail::Decayed<P>::type;
        if constexpr (kIsOut<P>) {
            return D{};
        } else if constexpr (std::is_same_v<D, VarArgs>) {
            VarArgs rest;
            for (int i = base + kSlots[I]; i <= lua_gettop(L); ++i) rest.values.push_back(Stack<Value>::Check(L, i, s));
            return rest;
        } else {
            constexpr int slot = kSlots[I];
            if (slot >= given) {
                constexpr int d = slot - kRequired;
                if constexpr (d >= 0 && d < kDefaults) {
                    return D(std::get<static_cast<std::size_t>(d)>(defaults.values));
                } else {
                    detail::RaiseArity(L, site, given, kRequired, kIn);
                }
            }
            return Arg<P>::Check(L, base + slot, s);
        }
    }

    Site SelfSite() const { return Site{site.c_str(), 1}; }
    decltype(auto) SelfRef(lua_State* L) {
        if constexpr (kMemberFn) {
            using C = typename Traits::Class;
            using Check = std::conditional_t<kIsObject<C>, C, Self>;
            auto* obj = static_cast<Check*>(CheckObjectAt(L, 1, Check::StaticClass(), SelfSite(), false));
            return static_cast<C&>(*obj);
        } else {
            using First = Bare<std::tuple_element_t<0, All>>;
            using Check = std::conditional_t<kIsObject<First>, First, Self>;
            auto* obj = static_cast<Check*>(CheckObjectAt(L, 1, Check::StaticClass(), SelfSite(), false));
            return static_cast<First&>(*obj);
        }
    }

    template <class Tuple, std::size_t... I>
    int Invoke(lua_State* L, [[maybe_unused]] Tuple& args, std::index_sequence<I...>) {
        using R = typename Traits::Return;
        auto call = [&]() -> decltype(auto) {
            if constexpr (kMemberFn) {
                // Called through a copy: g++ 12, checking the vptr of `this` for `this->fn` inside this lambda,
                // leaves the register meant to hold `this` unset on the branch that calls a virtual member,
                // which then reads the caller's frame base instead (a crash or, under ASan, a stack underflow).
                const F member = fn;
                return (SelfRef(L).*member)(static_cast<std::tuple_element_t<I, Params>>(std::get<I>(args))...);
            } else if constexpr (kSelfParam) {
                return fn(SelfRef(L), static_cast<std::tuple_element_t<I, Params>>(std::get<I>(args))...);
            } else {
                return fn(static_cast<std::tuple_element_t<I, Params>>(std::get<I>(args))...);
            }
        };
        int n = 0;
        if constexpr (std::is_void_v<R>) {
            call();
        } else {
            decltype(auto) r = call();
            script::Push(L, r);
            n = 1;
        }
        ((kIsOut<std::tuple_element_t<I, Params>> ? (PushOut<I>(L, args), ++n) : 0), ...);
        return n;
    }
    template <std::size_t I, class Tuple>
    void PushOut(lua_State* L, Tuple& args) {
        if constexpr (kIsOut<std::tuple_element_t<I, Params>>) script::Push(L, std::get<I>(args));
    }
};

/// The lua_CFunction of a callable with one overload.
template <class C>
int CallThunk(lua_State* L) {
    return static_cast<C*>(lua_touserdata(L, lua_upvalueindex(1)))->Call(L);
}

/// An overload set: tries each in order; each is a callable userdata upvalue with a matcher.
struct OverloadEntry {
    bool (*matches)(void* self, lua_State* L);
    int (*call)(void* self, lua_State* L);
};
template <class C>
OverloadEntry OverloadOf() {
    return {[](void* s, lua_State* L) { return static_cast<C*>(s)->Matches(L); },
            [](void* s, lua_State* L) { return static_cast<C*>(s)->Call(L); }};
}

template <class M, class... A>
M* NewMember(lua_State* L, A&&... args) {
    void* mem = lua_newuserdata(L, sizeof(M));
    M* m = new (mem) M(std::forward<A>(args)...);
    SetMemberMetatable(L);
    return m;
}

}  // namespace script
