#pragma once
// Frame time. Scaled time is game time (slowed by the global time scale; pausing sets 0.0001);
// unscaled time is real time. All values in seconds.
#include <cstdint>

namespace eng {

struct Time {
    float deltaTime = 0.0f;          // scaled seconds this frame
    float unscaledDeltaTime = 0.0f;  // real seconds this frame
    double time = 0.0;               // scaled seconds since launch
    double unscaledTime = 0.0;       // real seconds since launch
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;  // physics step, scaled seconds
    double fixedTime = 0.0;               // scaled time of the last fixed step
    uint64_t frameCount = 0;              // frames run
};

}  // namespace eng
