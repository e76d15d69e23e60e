// Fixed frame steps and an event trace for driving a scene in tests.
#pragma once

#include "engine/Scene.h"

#include <string>
#include <vector>

namespace engine_test {

/// One frame at 60 frames per second.
inline constexpr double kFrame60 = 1.0 / 60.0;

inline void RunFrames(engine::Scene& scene, int frames, double delta = kFrame60) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(delta);
}

/// Events in the order they happened, as "who.what".
using Trace = std::vector<std::string>;

}  // namespace engine_test
