#pragma once
// Callback types that host code hands around, and the wrapper that turns a Lua function into one (the rich text's
// link callback is one).
#include <functional>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "script/function.h"

namespace engine {
class SceneObject;
class PointerEventData;
}  // namespace engine

namespace vantor {

class DelegateUtil {
    VANTOR_STATIC_CLASS(DelegateUtil, "DelegateUtil")

  public:
    using StringDelegate = std::function<void(const std::string&)>;
    using VoidDelegate = std::function<void(engine::SceneObject*, engine::PointerEventData*)>;
    /// A callback that calls `func` with its one text each time; the reference lives as long as the callback.
    static StringDelegate StringDelegateFunc(const script::LuaFunction& func) {
        return script::LuaCallback<void, const std::string&>{func};
    }
};

template <class C>
void DelegateUtil::Describe(C& c) {
    c.NotScripted();
}

}  // namespace vantor
