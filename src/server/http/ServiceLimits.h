// What one client may send the score server. Operators change them with
// brellow-server's options; the replay's own limits (frames, inputs) are the
// verifier's (server/replay/ReplayScreen.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace server {

struct ServiceLimits {
    std::size_t maxScoreBytes = 1u << 20;   ///< a POST /v1/scores body (a long run's replay is ~100 KB)
    std::size_t maxEventBytes = 256u << 10;  ///< a POST /v1/events body
    std::size_t maxEventLines = 1000;        ///< lines in one events batch
    std::int64_t runsPerWindow = 30;         ///< submissions one player may make per window
    /// Players one client address may register per window: a household or a school behind one
    /// address registers a few, a script making throwaway players many.
    std::int64_t registrationsPerWindow = 20;
    std::int64_t windowMs = 60'000;
    int maxBoardRows = 100;                  ///< the leaderboard's `limit`
    int defaultBoardRows = 10;
    int neighbours = 2;                      ///< rows on each side of the player's own in `around`
};

}  // namespace server
