/*
 * Passes the engine's frame callbacks on to the machine's script events with the times they take,
 * and does nothing without an open machine.
 */
#include "script/frame_driver.h"

#include "engine/core/engine.h"
#include "script/machine.h"

namespace script {

void LuaLooper::Update() {
    if (machine_ && !machine_->closed()) {
        auto& t = engine().time();
        machine_->update(t.deltaTime, t.unscaledDeltaTime);
    }
}
void LuaLooper::LateUpdate() {
    if (machine_ && !machine_->closed()) machine_->lateUpdate();
}
void LuaLooper::FixedUpdate() {
    if (machine_ && !machine_->closed()) machine_->fixedUpdate(engine().time().fixedDeltaTime);
}

}  // namespace script
