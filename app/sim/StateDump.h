// The `dump` line of the headless runner: the game's state as one JSON object.
#pragma once

#include <string>
#include <vector>

namespace brellow {
class Game;
}

namespace sim {

/// `pendingNotifications` are the reminders the platform holds, as texts.
[[nodiscard]] std::string DumpState(brellow::Game& game, const std::vector<std::string>& pendingNotifications);

}  // namespace sim
