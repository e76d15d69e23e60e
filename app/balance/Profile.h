// The players the balancing bot plays: when they play, how well they time a
// tap and what they buy. Read from a profiles file (assets/balance/profiles.json):
//
//   { "profiles": [ { "name": "perfect",
//                     "sessions": [ { "at": "08:00", "minMinutes": 2, "maxMinutes": 4 }, ... ],
//                     "taps": { "perfect": 100, "early": 0, "late": 0, "miss": 0 },
//                     "buying": "upgradesFirst" | "busFirst",
//                     "passengerShare": 1.0,
//                     "watchVideos": false, "videoSeconds": 30,
//                     "reactionSeconds": 0.5 }, ... ] }
#pragma once

#include "sim/DrivePolicy.h"

#include "game/data/DataReader.h"

#include <string>
#include <vector>

namespace balance {

/// One session of a day: when it starts and how long it may last.
struct SessionPlan {
    int startMinute = 0;  ///< minutes after local midnight
    double minMinutes = 0;
    double maxMinutes = 0;
};

enum class BuyingStrategy {
    UpgradesFirst,  ///< the bus in use's upgrades, cheapest first; the next bus once it has them all
    BusFirst,       ///< the next bus as soon as it can be paid; upgrades with what is left
};

struct Profile {
    std::string name;
    std::vector<SessionPlan> sessions;  ///< in day order, apart from each other, inside the day
    sim::DriveMix taps;
    BuyingStrategy buying = BuyingStrategy::UpgradesFirst;
    double passengerShare = 1.0;  ///< of the coins, what may go on passengers before a run
    bool watchVideos = false;     ///< doubles rewards and revives whenever a video is offered
    double videoSeconds = 30;     ///< how long a watched video lasts
    double reactionSeconds = 0.5; ///< between one press and the next
};

/// A session may run over its length by the run under way; the next one
/// starts at least this long after the longest length, and the last ends
/// this long before midnight (the daily reward's day).
inline constexpr int kSessionGapMinutes = 10;

/// Reads the profiles; every fault goes to the node's errors as "file: entry: field: what was expected".
[[nodiscard]] std::vector<Profile> LoadProfiles(const brellow::data::DataNode& root);

/// Reads a profiles file from disk (`path`); faults as above, a missing file included.
[[nodiscard]] std::vector<Profile> LoadProfilesFile(const std::string& path, brellow::data::DataErrors& errors);

}  // namespace balance
