/*
 * Binds a script function to its table in a callback that holds both.
 */
#include "world/method_callback.h"

namespace vantor {

std::function<void(engine::Vector3)> MethodCallback(script::LuaFunction fn, script::LuaRef self) {
    if (!fn) return {};
    return [fn = std::move(fn), self = std::move(self)](engine::Vector3 p) { fn.Call(self, p); };
}

}  // namespace vantor
