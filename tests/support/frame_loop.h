#pragma once
// Steps an engine's frames until a condition holds, for work that finishes on a worker thread (loads, reads):
// at most `frames` frames of 1/30 s, with a short pause between them so that the worker gets its turn.
#include <chrono>
#include <thread>

#include "engine/core/engine.h"

namespace vantor::test {

template <class F>
bool RunUntil(engine::Engine& engine, F&& done, int frames = 3000,
              std::chrono::microseconds pause = std::chrono::milliseconds(1)) {
    for (int i = 0; i < frames && !done(); ++i) {
        engine.Frame(1.0 / 30);
        if (!done()) std::this_thread::sleep_for(pause);
    }
    return done();
}

}  // namespace vantor::test
