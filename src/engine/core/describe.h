#pragma once
// One description per class. A class lists its members once, in
//
//     template <class C> void MyClass::Describe(C& c) { ... }
//
// and that list serves every reader: the binding layer (what the scripts see), the scene files and cloning (stored
// fields), and the editor actions. A reader implements the calls below; NullReader accepts them all and does nothing,
// and a reader derives from it to pick the ones it cares about. Base classes are described by their own Describe;
// readers walk the chain (DescribeChain), so a class lists only its own members.
//
//   c.Field("name", &T::member)                stored and seen by scripts; returns FieldOptions:
//       .Bind("scriptName")                       scripts use another name
//       .NotStored()  .NotScripted()  .ReadOnly()
//   c.Property("name", getter [, setter])     seen by scripts, not stored. getter: R (T::*)() const or R(*)(T&);
//                                              setter: void (T::*)(V) or void(*)(T&, V)
//   c.Method("name", &T::Fn [, Defaults(v...)])   instance method (a free function whose first parameter is T&
//                                              serves too). The same name again adds an overload, chosen by the
//                                              number and types of the arguments. Defaults fill trailing arguments.
//                                              Non-const reference parameters of value types are out arguments:
//                                              scripts receive them as further results.
//   c.Static("name", &Fn [, Defaults(v...)])  static function; overloads as for Method
//   c.StaticField("name", &variable)          a class-wide variable; returns FieldOptions (.ReadOnly())
//   c.StaticProperty("name", getter [, setter])
//   c.Constant("name", value)                 a fixed value
//   c.Event("name", &T::member)               an engine::Event<...> member: scripts call :Add(fn) and :Remove(fn)
//   c.StaticEvent("name", &event)            also a function that returns the running engine's event
//   c.template Constructor<Args...>()         scripts call the class to make one from Args (a shared value)
//   c.Factory(&Fn)                            scripts call the class to make one through Fn (returns T* or a
//                                              shared_ptr): scene objects are made in the running scene
//   c.Enum("NAME", {{"A", 0}, {"B", 1}})      a table of numbers under the class
//   c.NotScripted()                            the scripts do not see the class
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <tuple>
#include <utility>

namespace engine {

/// Values of the trailing parameters that a script may leave out.
template <class... V>
struct DefaultArgs {
    std::tuple<V...> values;
};
template <class... V>
DefaultArgs<std::decay_t<V>...> Defaults(V&&... v) {
    return {std::tuple<std::decay_t<V>...>(std::forward<V>(v)...)};
}

struct EnumValue {
    const char* name;
    std::int64_t value;
};

struct FieldOptions {
    const char* scriptName = nullptr;
    bool stored = true;
    bool scripted = true;
    bool readOnly = false;
    FieldOptions& Bind(const char* name) {
        scriptName = name;
        return *this;
    }
    FieldOptions& NotStored() {
        stored = false;
        return *this;
    }
    FieldOptions& NotScripted() {
        scripted = false;
        return *this;
    }
    FieldOptions& ReadOnly() {
        readOnly = true;
        return *this;
    }
};

/// A reader that takes every call and does nothing; readers derive from it.
class NullReader {
  public:
    template <class M>
    FieldOptions& Field(const char*, M) {
        return Scratch();
    }
    template <class... A>
    NullReader& Property(const char*, A&&...) {
        return *this;
    }
    template <class... A>
    NullReader& Method(const char*, A&&...) {
        return *this;
    }
    template <class... A>
    NullReader& Static(const char*, A&&...) {
        return *this;
    }
    template <class V>
    FieldOptions& StaticField(const char*, V*) {
        return Scratch();
    }
    template <class... A>
    NullReader& StaticProperty(const char*, A&&...) {
        return *this;
    }
    template <class V>
    NullReader& Constant(const char*, V&&) {
        return *this;
    }
    template <class M>
    NullReader& Event(const char*, M) {
        return *this;
    }
    template <class E>
    NullReader& StaticEvent(const char*, E*) {
        return *this;
    }
    template <class... A>
    NullReader& Constructor() {
        return *this;
    }
    template <class F>
    NullReader& Factory(F) {
        return *this;
    }
    NullReader& Enum(const char*, std::initializer_list<EnumValue>) { return *this; }
    NullReader& NotScripted() { return *this; }

  protected:
    FieldOptions& Scratch() {
        scratch_ = {};
        return scratch_;
    }

  private:
    FieldOptions scratch_;
};

template <class T, class = void>
struct HasSuper : std::false_type {};
template <class T>
struct HasSuper<T, std::void_t<typename T::Super>> : std::true_type {};

/// Describes T with its base classes first, root first.
template <class T, class R>
void DescribeChain(R& reader) {
    if constexpr (HasSuper<T>::value) DescribeChain<typename T::Super>(reader);
    T::Describe(reader);
}

}  // namespace engine
