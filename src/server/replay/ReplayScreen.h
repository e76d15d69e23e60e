// What a submitted replay may hold: the commands a played session's
// recording is made of, in the order a recording writes them, within limits.
// The runner's scripted helpers (drive, tap, press, wait, store get, ...) do
// the playing for the script, so a replay holding one proves nothing.
#pragma once

#include "sim/Scenario.h"

#include <string>
#include <vector>

namespace server {

struct ReplayLimits {
    long long maxFrames = 60LL * 60 * 15;  ///< a quarter of an hour at 60 frames a second
    long long maxInputs = 20'000;          ///< pointer and key lines
    long long maxSetupLines = 2'000;       ///< lines before `start`
    double maxStepSeconds = 1.0;           ///< the engine clamps a frame to a third of that anyway
};

struct ScreenedReplay {
    std::string error;  ///< what is not allowed, and where; empty when the replay may be played
    long long frames = 0;
    long long inputs = 0;
};

/// Checks parsed `commands` (sim::ParseScenario) against the shape of one recorded run.
[[nodiscard]] ScreenedReplay ScreenReplay(const std::vector<sim::Command>& commands, const ReplayLimits& limits);

}  // namespace server
