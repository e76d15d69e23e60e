#include "sim/StateDump.h"

#include "sim/JsonLine.h"

#include "game/scene/Game.h"

#include <cmath>

namespace sim {

std::string DumpState(brellow::Game& game) {
    const engine::FrameTime& time = game.scene().time();
    JsonLine line;
    // Microseconds are plenty; they hide the float sum's last digits.
    line.Add("time", std::round(time.time * 1e6) / 1e6).Add("frame", static_cast<long long>(time.frameCount));
    return line.str();
}

}  // namespace sim
