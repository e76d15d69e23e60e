// Plays a submitted replay with the game's own headless code and says what
// the game reported to the leaderboard in it. The game keeps one-instance
// components, so one process checks one replay at a time (a verifier
// worker); the score server runs a pool of them.
#pragma once

#include "server/replay/ReplayScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct ReplayResult {
    std::string error;                  ///< why the replay is not a valid run; empty when it played to its end
    std::vector<std::int64_t> reported;  ///< the scores the game reported, in order
    long long frames = 0;
    std::string contentHash;            ///< ReplayContentHash of the screened replay; empty when refused
};

/// Screens and plays `script` on the game data in `dataDirectory`.
[[nodiscard]] ReplayResult CheckReplay(const std::string& script, const std::string& dataDirectory,
                                       const ReplayLimits& limits);

}  // namespace server
