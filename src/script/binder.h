#pragma once
// The reader of class descriptions that makes what the scripts see: a class table under the class's name (statics,
// constants, enumerations, constructors) and a metatable for its instances (methods and properties).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/describe.h"
#include "engine/scene/transform.h"  // every component's `transform` property
#include "script/accessor.h"

namespace script {

class Binder {
  public:
    Binder(lua_State* L, const engine::ClassInfo& cls);
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    // ---- the description protocol (see engine/core/describe.h) ----
    template <class B, class M>
    engine::FieldOptions& Field(const char* name, M B::*member) {
        fields_.push_back({name, {}, [member](Binder& b, const std::string& n, bool ro) {
                               auto* a = b.NewAccessor<FieldAccessor<B, M>>(n, false, member);
                               a->readOnly = ro || std::is_const_v<M>;
                           }});
        return fields_.back().options;
    }
    template <class G>
    Binder& Property(const char* name, G getter) {
        using B = GetterClass<G>;
        NewAccessor<PropertyAccessor<B, G, std::nullptr_t>>(name, false, getter, nullptr)->readOnly = true;
        return *this;
    }
    template <class G, class S>
    Binder& Property(const char* name, G getter, S setter) {
        using B = GetterClass<G>;
        NewAccessor<PropertyAccessor<B, G, S>>(name, false, getter, setter);
        return *this;
    }
    template <class F>
    Binder& Method(const char* name, F fn) {
        return Method(name, fn, engine::DefaultArgs<>{});
    }
    template <class F, class... D>
    Binder& Method(const char* name, F fn, engine::DefaultArgs<D...> defs) {
        using Self = SelfClass<F>;
        AddCallable<Callable<F, engine::DefaultArgs<D...>, Self>>(name, false, 2, fn, std::move(defs));
        return *this;
    }
    template <class F>
    Binder& Static(const char* name, F fn) {
        return Static(name, fn, engine::DefaultArgs<>{});
    }
    template <class F, class... D>
    Binder& Static(const char* name, F fn, engine::DefaultArgs<D...> defs) {
        AddCallable<Callable<F, engine::DefaultArgs<D...>, void>>(name, true, 1, fn, std::move(defs));
        return *this;
    }
    template <class V>
    engine::FieldOptions& StaticField(const char* name, V* var) {
        fields_.push_back({name, {}, [var](Binder& b, const std::string& n, bool ro) {
                               auto* a = b.NewAccessor<StaticFieldAccessor<V>>(n, true, var);
                               a->readOnly = ro || std::is_const_v<V>;
                           }});
        return fields_.back().options;
    }
    template <class V>
    engine::FieldOptions& StaticField(const char* name, engine::PerEngine<V>* var) {
        fields_.push_back({name, {}, [var](Binder& b, const std::string& n, bool ro) {
                               b.NewAccessor<PerEngineFieldAccessor<V>>(n, true, var)->readOnly = ro;
                           }});
        return fields_.back().options;
    }
    template <class G>
    Binder& StaticProperty(const char* name, G getter) {
        NewAccessor<StaticPropertyAccessor<G, std::nullptr_t>>(name, true, getter, nullptr)->readOnly = true;
        return *this;
    }
    template <class G, class S>
    Binder& StaticProperty(const char* name, G getter, S setter) {
        NewAccessor<StaticPropertyAccessor<G, S>>(name, true, getter, setter);
        return *this;
    }
    template <class V>
    Binder& Constant(const char* name, V&& value) {
        using Stored = std::conditional_t<std::is_convertible_v<V, const char*>, std::string, std::decay_t<V>>;
        NewAccessor<ConstantAccessor<Stored>>(name, true, Stored(std::forward<V>(value)))->readOnly = true;
        return *this;
    }
    template <class B, class E>
    Binder& Event(const char* name, E B::*member) {
        NewAccessor<EventAccessor<B, E>>(name, false, member);
        return *this;
    }
    template <class E>
    Binder& StaticEvent(const char* name, E* event) {
        NewAccessor<StaticEventAccessor<E>>(name, true, event);
        return *this;
    }
    template <class F>
    Binder& Factory(F fn) {
        AddCallable<Callable<F, engine::DefaultArgs<>, void>>("__call", true, 2, fn, engine::DefaultArgs<>{});
        return *this;
    }
    Binder& Enum(const char* name, std::initializer_list<engine::EnumValue> values);
    Binder& NotScripted() { return *this; }

    /// Makes the class table and the metatable from what was described.
    void Finish();

  private:
    template <class F, bool kMember = FnTraits<F>::kMember>
    struct SelfOf {
        using type = typename FnTraits<F>::Class;
    };
    template <class F>
    struct SelfOf<F, false> {
        using type = Bare<std::tuple_element_t<0, typename FnTraits<F>::Params>>;
    };
    /// The instance class of a method or getter: the member function's class, or the first parameter's.
    template <class F>
    using SelfClass = typename SelfOf<F>::type;
    template <class G>
    using GetterClass = SelfClass<G>;

    template <class A, class... Args>
    A* NewAccessor(const std::string& name, bool isStatic, Args&&... args) {
        A* a = NewMember<A>(L_, std::forward<Args>(args)...);
        a->site = std::string(cls_.name) + "." + name;
        StoreAccessor(name, isStatic);  // pops the userdata
        return a;
    }
    template <class C, class... Args>
    void AddCallable(const std::string& name, bool isStatic, int base, Args&&... args) {
        std::string site = std::string(cls_.name) + "." + (name == "__call" ? std::string("new") : name);
        NewMember<C>(L_, std::forward<Args>(args)..., site, base);
        StoreCallable(name, isStatic, &CallThunk<C>, OverloadOf<C>());  // pops the userdata
    }
    void StoreAccessor(const std::string& name, bool isStatic);

    void StoreCallable(const std::string& name, bool isStatic, lua_CFunction single, OverloadEntry entry);

    struct PendingField {
        const char* name;
        engine::FieldOptions options;
        std::function<void(Binder&, const std::string&, bool)> make;
    };
    struct Overloads {
        bool isStatic;
        std::vector<std::pair<lua_CFunction, OverloadEntry>> fns;
        int refs;  // a Lua table holding the userdata, in order
    };
    lua_State* L_;
    const engine::ClassInfo& cls_;
    int members_;  // stack slots
    int statics_;
    int userdata_;
    std::vector<PendingField> fields_;
    std::map<std::string, Overloads> overloads_;
    std::vector<std::string> order_;
};

/// A binder that knows the class it binds, for `Constructor<Args...>()`: calling the class table makes a shared
/// T from the arguments (a static class's constructor makes nothing and gives nil).
template <class T>
class TypedBinder : public Binder {
  public:
    using Binder::Binder;
    template <class... A>
    TypedBinder& Constructor() {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            auto make = [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); };
            Factory(make);
        } else {
            Factory([](A...) {});
        }
        return *this;
    }
};

/// Installs T for the scripts (the ClassInfo::bindScript of every registered class).
template <class T>
void BindClass(void* state) {
    auto* L = static_cast<lua_State*>(state);
    TypedBinder<T> b(L, T::StaticClass());
    engine::DescribeChain<T>(b);
    for (const auto& x : T::StaticClass().extensions) x.bind(static_cast<Binder*>(&b));
    b.Finish();
}

/// Adds to T, a class of a lower floor, the members that X describes (methods whose first parameter is T&, and
/// overloads of T's own). Registering again adds nothing.
template <class T, class X>
void Extend() {
    engine::ClassInfo::Extension x{[](void* b) { X::Describe(*static_cast<Binder*>(b)); }, &engine::ListDescribed<X>};
    auto& list = T::StaticClass().extensions;
    if (std::none_of(list.begin(), list.end(), [&](const auto& e) { return e.bind == x.bind; })) list.push_back(x);
}

/// Registers T with the engine (stored fields, factory) and for the scripts.
template <class T>
engine::ClassInfo& Register(engine::ClassRegistry& r) {
    auto& info = r.Add<T>();
    if (info.scripted) info.bindScript = &BindClass<T>;
    return info;
}

}  // namespace script
