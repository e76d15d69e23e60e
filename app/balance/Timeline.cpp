/*
 * Gives each coin source its text label and looks milestones up by name.
 */
#include "balance/Timeline.h"

namespace balance {

std::string_view ToString(CoinSource source) {
    switch (source) {
        case CoinSource::Runs: return "runs";
        case CoinSource::Offline: return "offline";
        case CoinSource::Daily: return "daily";
        case CoinSource::Multiplier: return "daily 2X";
        case CoinSource::LevelUp: return "level-up";
        case CoinSource::Idle: return "idle";
        case CoinSource::Videos: return "videos";
    }
    // Reached only by a value outside the enumerators listed above.
    return "?";
}

// The pointer leads into the timeline's own vector, so it lasts only until milestones changes.
const Milestone* FindMilestone(const Timeline& timeline, std::string_view name) {
    for (const Milestone& m : timeline.milestones) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

}  // namespace balance
