/*
 * Records on the routine's shared state what it waits for; the state must be set before the first
 * wait.
 */
#include "engine/core/routine.h"

#include "engine/core/engine.h"

namespace engine {

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    auto* st = h.promise().state;
    auto& t = st->engine->time();
    st->wait = kind;
    st->frame = t.frameCount;
    // The deadline is absolute on the scaled clock: at time 10, waiting 2.5 gives 12.5.
    if (kind == WaitKind::Seconds) st->until = t.time + amount;
    if (kind == WaitKind::UnscaledSeconds) st->until = t.unscaledTime + amount;
}

std::shared_ptr<RoutineState> FindRoutineState(Engine& engine, RoutineState* raw) {
    return engine.FindRoutine(raw);
}

}  // namespace engine
