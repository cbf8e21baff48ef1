#pragma once

#include <cstdint>

namespace Engine {

// The frame's clocks. Scaled time stands still while the application is paused and runs at timeScale otherwise;
// real time always runs. Both are seconds since the runtime started.
struct Time {
    double time = 0.0;          // scaled game time
    double realTime = 0.0;      // unscaled time
    float deltaTime = 0.0f;     // scaled seconds of this frame
    float realDeltaTime = 0.0f; // unscaled seconds of this frame
    float timeScale = 1.0f;
    bool paused = false;
    uint64_t frameCount = 0;
};

} // namespace Engine
