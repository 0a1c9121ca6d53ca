#pragma once
// The map events' callbacks as the scripts hand them over: a function, or a method with the table it belongs to.
#include <functional>
#include <utility>

#include "engine/core/math.h"
#include "script/function.h"

namespace vantor {

/// Calls fn(self, position). Without a function the callback is empty, which clears the slot it is given to.
std::function<void(engine::Vector3)> MethodCallback(script::LuaFunction fn, script::LuaRef self);

/// The two-argument form of a callback setter, `owner:SetClickEvent(table.OnClick, table)`.
template <auto Setter, class T>
void SetMethodCallback(T& owner, script::LuaFunction fn, script::LuaRef self) {
    (owner.*Setter)(MethodCallback(std::move(fn), std::move(self)));
}

}  // namespace vantor
