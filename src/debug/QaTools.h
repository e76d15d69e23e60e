// The QA testers' buttons of the debug view, built only with the
// BRELLOW_QA_TOOLS option (never in a player's build: the leaderboard trusts
// the scores). Each answers what it did, for the view's status line.
#pragma once

#include <string_view>

namespace brellow {
class Game;
}
namespace platform {
class LocalRewardedVideoService;
}

namespace debug {

class ShiftedClock;

/// Coins a press of "add coins" gives.
inline constexpr double kQaCoins = 1000;

/// Gives kQaCoins coins, as any reward does (saved at once).
std::string_view QaAddCoins(brellow::Game& game);
/// Moves the game's clock on by a day: the next look at the daily reward or
/// the time away counts a new day.
std::string_view QaNextDay(ShiftedClock* clock);
/// Brakes the bus as a missed tap window does, when a run is under way.
std::string_view QaFailRun(brellow::Game& game);
/// The video stand-in's outcome from now on, in turn: finish, skip, fail.
std::string_view QaNextVideoOutcome(platform::LocalRewardedVideoService* video);
/// The outcome's name as its button shows it.
std::string_view QaVideoOutcomeName(const platform::LocalRewardedVideoService* video);

}  // namespace debug
