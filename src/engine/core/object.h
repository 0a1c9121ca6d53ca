#pragma once
// The root of every class that scripts and scene files can hold, and the macros that give a class its ClassInfo
// and its description.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/class_info.h"

namespace engine {

/// The weak anchor behind Ref<T>: outlives its object, and forgets it when the object is destroyed.
struct RefAnchor {
    Object* target;
    std::atomic<int> refs{1};
    explicit RefAnchor(Object* t) : target(t) {}
    void Retain() { refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};

/// Scene objects and components are owned by the scene and reached through Ref<T>; everything else that scripts
/// can hold (assets, streams) is a shared value made with std::make_shared.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static ClassInfo& StaticClass();
    virtual const ClassInfo& GetClass() const { return StaticClass(); }
    template <class C>
    static void Describe(C&) {}
    /// A text form for logs and messages (the class name unless a class says more).
    virtual std::string ToString() const { return GetClass().name; }

    /// The anchor shared by every Ref to this object (made on first use).
    RefAnchor* Anchor();
    /// Turns every Ref to this object empty. The scene calls it when it destroys an object.
    void DetachRefs();

    template <class T>
    T* As() {
        return GetClass().IsA(T::StaticClass()) ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* As() const {
        return GetClass().IsA(T::StaticClass()) ? static_cast<const T*>(this) : nullptr;
    }

  private:
    RefAnchor* anchor_ = nullptr;
    bool detached_ = false;
};

}  // namespace engine

/// Gives a class its run-time description. `ScriptName` is the name the scripts and scene files use.
/// The class must define `template <class C> void T::Describe(C& c)` (see engine/core/describe.h).
#define VANTOR_CLASS(T, BaseT, ScriptName)                                  \
  public:                                                                   \
    using Super = BaseT;                                                    \
    static ::engine::ClassInfo& StaticClass() {                             \
        static ::engine::ClassInfo info(ScriptName, &BaseT::StaticClass()); \
        return info;                                                        \
    }                                                                       \
    const ::engine::ClassInfo& GetClass() const override {                  \
        return StaticClass();                                               \
    }                                                                       \
    template <class C>                                                      \
    static void Describe(C& c);                                             \
                                                                            \
  private:

/// The same for a class of static members only (no instances): Util, AppConst.
#define VANTOR_STATIC_CLASS(T, ScriptName)                          \
  public:                                                           \
    static ::engine::ClassInfo& StaticClass() {                     \
        static ::engine::ClassInfo info(ScriptName, nullptr, true); \
        return info;                                                \
    }                                                               \
    template <class C>                                              \
    static void Describe(C& c);                                     \
                                                                    \
  private:
