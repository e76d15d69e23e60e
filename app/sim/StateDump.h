// The `dump` line of the headless runner: the game's state as one JSON object.
#pragma once

#include <string>
#include <vector>

namespace brellow {
class Game;
}

namespace sim {

/// What the platform's stand-in views show over the game.
struct PlatformViews {
    bool videoShowing = false;
    bool leaderboardShowing = false;
};

/// The names of the popups shown, in scene order (dump's "popups").
[[nodiscard]] std::vector<std::string> ShownPopups(brellow::Game& game);

/// `pendingNotifications` are the reminders the platform holds, as texts.
[[nodiscard]] std::string DumpState(brellow::Game& game, const std::vector<std::string>& pendingNotifications,
                                    const PlatformViews& views = {});

}  // namespace sim
