/*
 * Gives the score and replay to the sink first, then the score to the wrapped leaderboard, which
 * alone gets `onDone`.
 */
#include "platform/services/ReplayedLeaderboard.h"

namespace platform {

void ReplayedLeaderboard::ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> onDone) {
    if (std::optional<std::string> replay = replays_.TakeRunReplay()) sink_(score, std::move(*replay));
    inner_.ReportScore(score, leaderboardId, std::move(onDone));
}

}  // namespace platform
