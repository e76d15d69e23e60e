// The `dump` line of the headless runner: the game's state as one JSON object.
#pragma once

#include <string>
#include <vector>

namespace brellow {
class Game;
}
namespace platform {
class LocalServices;
}

namespace sim {

class FingerProbe;

/// What the platform's stand-in views show over the game.
struct PlatformViews {
    bool videoShowing = false;
    bool leaderboardShowing = false;
};

/// The names of the popups shown, in scene order (dump's "popups").
[[nodiscard]] std::vector<std::string> ShownPopups(brellow::Game& game);

/// What the game alone does not know.
struct DumpContext {
    /// The reminders the platform holds, as texts.
    std::vector<std::string> pendingNotifications;
    PlatformViews views;
    /// Laid out for this frame: each shown popup's drawn state; null leaves `popupsDrawn` out.
    const FingerProbe* probe = nullptr;
    /// Games started so far in this run, the first one included.
    int session = 1;
};

[[nodiscard]] std::string DumpState(brellow::Game& game, const DumpContext& context);

}  // namespace sim

namespace sim {

/// The dump of a game on `services`' stand-ins, their pending reminders and
/// each shown popup's drawn state included; `session` counts the games started.
[[nodiscard]] std::string DumpState(brellow::Game& game, platform::LocalServices& services, const PlatformViews& views,
                                    int session);

}  // namespace sim
