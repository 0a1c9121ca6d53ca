#pragma once
// Game time as the frame loop advances it. Scripts read it as Engine.Time.
#include <cstdint>

namespace engine {

struct Time {
    /// Seconds of game time since start (scaled).
    double time = 0;
    /// Seconds since start, unscaled.
    double unscaledTime = 0;
    /// Wall-clock seconds since the engine was made.
    double realtimeSinceStartup = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    /// Game time at the start of the current fixed step.
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;
};

}  // namespace engine
