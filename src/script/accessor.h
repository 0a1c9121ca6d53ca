#pragma once
// Properties as the scripts see them: `obj.name` reads and `obj.name = v` writes through an Accessor kept in the
// class's member table. Fields, getter/setter pairs, statics, constants and events all take this form.
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/per_engine.h"
#include "script/callable.h"

namespace script {

struct Accessor : Member {
    std::string site;  // "Class.member"
    bool readOnly = false;
    /// Pushes the value; `self` is null for statics.
    virtual void Get(lua_State* L, engine::Object* self) = 0;
    /// Sets from the value at `idx`.
    virtual void Set(lua_State* L, engine::Object* self, int idx) = 0;
};

/// Where a property's value is read, for error messages: the property, and no argument.
inline Site ValueSite(const std::string& site) {
    return Site{.name = site.c_str(), .property = true};
}

/// A stored or plain field `M B::*`.
template <class B, class M>
struct FieldAccessor final : Accessor {
    M B::*member;
    explicit FieldAccessor(M B::*m) : member(m) {}
    void Get(lua_State* L, engine::Object* self) override { script::Push(L, static_cast<B*>(self)->*member); }
    void Set(lua_State* L, engine::Object* self, int idx) override {
        if constexpr (std::is_const_v<M>) {
            (void)L, (void)self, (void)idx;
        } else {
            static_cast<B*>(self)->*member = Stack<Bare<M>>::Check(L, idx, ValueSite(site));
        }
    }
};

namespace detail {
template <class B, class G>
decltype(auto) CallGetter(G& g, B& self) {
    if constexpr (std::is_member_function_pointer_v<G>) {
        return (self.*g)();
    } else {
        return g(self);
    }
}
template <class S>
struct SetterArg;
template <class C, class V>
struct SetterArg<void (C::*)(V)> {
    using type = Bare<V>;
};
template <class F>
struct LambdaSetterArg;
template <class L, class B, class V>
struct LambdaSetterArg<void (L::*)(B&, V) const> {
    using type = Bare<V>;
};
template <class F>
struct SetterArg : LambdaSetterArg<decltype(&F::operator())> {};
template <class B, class V>
struct SetterArg<void (*)(B&, V)> {
    using type = Bare<V>;
};
}  // namespace detail

/// A getter (member function, or a function of the instance) and an optional setter.
template <class B, class G, class S>
struct PropertyAccessor final : Accessor {
    G get;
    S set;
    PropertyAccessor(G g, S s) : get(std::move(g)), set(std::move(s)) {}
    void Get(lua_State* L, engine::Object* self) override {
        decltype(auto) v = detail::CallGetter<B>(get, *static_cast<B*>(self));
        script::Push(L, v);
    }
    void Set(lua_State* L, engine::Object* self, int idx) override {
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using V = typename detail::SetterArg<S>::type;
            auto v = Stack<V>::Check(L, idx, ValueSite(site));
            auto& obj = *static_cast<B*>(self);
            if constexpr (std::is_member_function_pointer_v<S>) {
                (obj.*set)(std::move(v));
            } else {
                set(obj, std::move(v));
            }
        } else {
            (void)L, (void)self, (void)idx;
        }
    }
};

template <class V>
struct StaticFieldAccessor final : Accessor {
    V* var;
    explicit StaticFieldAccessor(V* v) : var(v) {}
    void Get(lua_State* L, engine::Object*) override { script::Push(L, *var); }
    void Set(lua_State* L, engine::Object*, int idx) override {
        if constexpr (!std::is_const_v<V>) *var = Stack<Bare<V>>::Check(L, idx, ValueSite(site));
    }
};

/// A class-wide variable that each engine holds for itself: the running engine's copy is read and written.
template <class V>
struct PerEngineFieldAccessor final : Accessor {
    engine::PerEngine<V>* var;
    explicit PerEngineFieldAccessor(engine::PerEngine<V>* v) : var(v) {}
    void Get(lua_State* L, engine::Object*) override { script::Push(L, var->get()); }
    void Set(lua_State* L, engine::Object*, int idx) override {
        var->get() = Stack<Bare<V>>::Check(L, idx, ValueSite(site));
    }
};

template <class G, class S>
struct StaticPropertyAccessor final : Accessor {
    G get;
    S set;
    StaticPropertyAccessor(G g, S s) : get(std::move(g)), set(std::move(s)) {}
    void Get(lua_State* L, engine::Object*) override {
        decltype(auto) v = get();
        script::Push(L, v);
    }
    void Set(lua_State* L, engine::Object*, int idx) override {
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using V = Bare<std::tuple_element_t<0, typename FnTraits<S>::Params>>;
            set(Stack<V>::Check(L, idx, ValueSite(site)));
        }
    }
};

template <class V>
struct ConstantAccessor final : Accessor {
    V value;
    explicit ConstantAccessor(V v) : value(std::move(v)) {}
    void Get(lua_State* L, engine::Object*) override { script::Push(L, value); }
    void Set(lua_State*, engine::Object*, int) override {}
};

// ---- events ----

/// What an event proxy does with its event, by type.
struct EventOps {
    void (*add)(lua_State* L, void* event, int fnIdx);
    bool (*remove)(void* event, const void* key);
};
template <class... A>
const EventOps& EventOpsOf() {
    static const EventOps ops{
        [](lua_State* L, void* e, int idx) {
            LuaFunction fn(L, idx);
            const void* key = fn.Identity();
            static_cast<engine::Event<A...>*>(e)->Add([fn](A... args) { fn.Call(args...); }, key);
        },
        [](void* e, const void* key) { return static_cast<engine::Event<A...>*>(e)->Remove(key); }};
    return ops;
}
/// Pushes a proxy of `event`, kept valid by the object at `ownerIdx` (0: a static event).
void PushEventProxy(lua_State* L, void* event, const EventOps& ops, int ownerIdx, const std::string& site);

template <class B, class E>
struct EventAccessor;
template <class B, class... A>
struct EventAccessor<B, engine::Event<A...>> final : Accessor {
    engine::Event<A...> B::*member;
    explicit EventAccessor(engine::Event<A...> B::*m) : member(m) { readOnly = true; }
    void Get(lua_State* L, engine::Object* self) override {
        PushEventProxy(L, &(static_cast<B*>(self)->*member), EventOpsOf<A...>(), 1, site);
    }
    void Set(lua_State*, engine::Object*, int) override {}
};

template <class E>
struct StaticEventAccessor;
template <class... A>
struct StaticEventAccessor<engine::Event<A...>> final : Accessor {
    engine::Event<A...>* event;
    explicit StaticEventAccessor(engine::Event<A...>* e) : event(e) { readOnly = true; }
    void Get(lua_State* L, engine::Object*) override { PushEventProxy(L, event, EventOpsOf<A...>(), 0, site); }
    void Set(lua_State*, engine::Object*, int) override {}
};
/// A class-wide event that the running engine owns, reached through a function that returns it.
template <class... A>
struct StaticEventAccessor<engine::Event<A...>&()> final : Accessor {
    engine::Event<A...>& (*event)();
    explicit StaticEventAccessor(engine::Event<A...>& (*e)()) : event(e) { readOnly = true; }
    void Get(lua_State* L, engine::Object*) override { PushEventProxy(L, &event(), EventOpsOf<A...>(), 0, site); }
    void Set(lua_State*, engine::Object*, int) override {}
};

}  // namespace script
