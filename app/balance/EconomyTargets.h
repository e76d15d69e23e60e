// The economy's targets, measured on played timelines: stalled sessions,
// when the last bus comes, the levels the catalogue's seats allow, how far
// apart good and poor tap timing end up, what runs are worth, and whether
// the daily reward's two kinds of step weigh the same.
#pragma once

#include "balance/Timeline.h"

#include <string>
#include <vector>

namespace balance {

struct StallFigures {
    int sessions = 0;
    int stalled = 0;
    int worstStreak = 0;   ///< stalled sessions in a row
    int worstDay = 0;      ///< the day with the most stalled sessions (0: none)
    int worstDayStalled = 0;
    int worstDaySessions = 0;
};

/// Over the sessions of days 1 to `lastDay`.
[[nodiscard]] StallFigures Stalls(const Timeline& timeline, int lastDay);

/// The idle income (coins per hour) at the end of `day`; 0 when it was not played.
[[nodiscard]] double IncomeOnDay(const Timeline& timeline, int day);

/// Every source's coins over all days.
[[nodiscard]] CoinsBySource TotalCoins(const Timeline& timeline);

/// The share of all coins gained that runs paid (the reward once; videos apart).
[[nodiscard]] double RunsShare(const Timeline& timeline);

/// Passengers delivered in all to leave `level` (level 2 at 20, then doubling).
[[nodiscard]] long long PassengersToLeave(int level);

/// The highest level `seats` delivered passengers reach.
[[nodiscard]] int LevelForSeats(long long seats);

struct TargetCheck {
    std::string target;
    std::string figure;
    bool met = false;
};

/// Every target the timelines can show, in the report's order. Profiles are
/// found by name ("perfect", "mixed", "casual"); a target whose profile was
/// not played is left out.
[[nodiscard]] std::vector<TargetCheck> CheckTargets(const std::vector<Timeline>& timelines);

}  // namespace balance
