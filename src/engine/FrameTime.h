// Game time of the frame in progress, read once per frame so that every
// component and task sees the same figures.
#pragma once

#include <cstdint>

namespace engine {

struct FrameTime {
    /// Seconds of this frame; inside a fixed step it reads the fixed step.
    float deltaTime = 0.0f;
    /// Game seconds since the scene started (the fixed-step time inside a fixed step).
    double time = 0.0;
    /// Time of the fixed-step clock.
    double fixedTime = 0.0;
    /// Length of one fixed step.
    float fixedDeltaTime = 0.02f;
    /// Longest frame the game lets pass; a longer pause counts as this.
    float maximumDeltaTime = 0.3333333f;
    /// Frames begun since the scene started (the first frame is 1).
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
