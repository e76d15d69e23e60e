// The `dump` line of the headless runner: the game's state as one JSON object.
#pragma once

#include <string>

namespace brellow {
class Game;
}

namespace sim {

[[nodiscard]] std::string DumpState(brellow::Game& game);

}  // namespace sim
