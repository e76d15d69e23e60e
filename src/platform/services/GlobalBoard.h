// The score server's leaderboard as the client last read it, for the
// leaderboard view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct BoardRow {
    int rank = 0;
    std::string name;      ///< the player's display name ("Driver 4F2K")
    std::int64_t score = 0;
    bool you = false;      ///< the local player's row
};

struct GlobalBoard {
    /// Bumped at every change, so a view knows to draw it again.
    int version = 0;
    /// A board has been read from the server at least once.
    bool loaded = false;
    int total = 0;               ///< players on the board
    std::vector<BoardRow> top;   ///< best first
    int yourRank = 0;            ///< 0: the local player is not on the board
    std::int64_t yourScore = 0;
    /// Submissions stored and not yet answered for good.
    std::size_t waiting = 0;
};

}  // namespace platform
