/*
 * Measures timelines against fixed economy goals and returns a row of target, figure and verdict
 * for each check. Small measuring functions scan the recorded sessions and days, and CheckTargets
 * combines them with the thresholds. Nothing is kept between calls. Sessions must be in order of
 * play, since streaks are counted across neighbors.
 */
#include "balance/EconomyTargets.h"

#include <algorithm>
#include <cstdio>

namespace balance {

namespace {

const Timeline* Find(const std::vector<Timeline>& timelines, const char* name) {
    for (const Timeline& t : timelines) {
        if (t.profile == name) return &t;
    }
    return nullptr;
}

// Counts reach snprintf as doubles, so formats must use f conversions even for whole numbers.
// Arguments the format does not use are ignored.
std::string Text(const char* format, double a, double b = 0, double c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

StallFigures Stalls(const Timeline& timeline, int lastDay) {
    StallFigures f;
    // Declared outside the day loop so a streak runs on overnight: two stalls ending day 3 and one
    // opening day 4 make three in a row.
    int streak = 0;
    for (int day = 1; day <= lastDay; ++day) {
        int stalled = 0, sessions = 0;
        for (const SessionRecord& s : timeline.sessions) {
            if (s.day != day) continue;
            ++sessions;
            if (s.stalled()) {
                ++stalled;
                f.worstStreak = std::max(f.worstStreak, ++streak);
            } else {
                streak = 0;
            }
        }
        f.sessions += sessions;
        f.stalled += stalled;
        // The strict comparison keeps the earliest of equally bad days, and leaves worstDay at 0
        // when nothing stalled.
        if (stalled > f.worstDayStalled) {
            f.worstDay = day;
            f.worstDayStalled = stalled;
            f.worstDaySessions = sessions;
        }
    }
    return f;
}

double IncomeOnDay(const Timeline& timeline, int day) {
    for (const DayRecord& d : timeline.dayRecords) {
        if (d.day == day) return d.rateEnd;
    }
    return 0;
}

CoinsBySource TotalCoins(const Timeline& timeline) {
    CoinsBySource total{};
    for (const DayRecord& d : timeline.dayRecords) {
        for (int i = 0; i < kCoinSourceCount; ++i) total[static_cast<std::size_t>(i)] += d.coins[static_cast<std::size_t>(i)];
    }
    return total;
}

double RunsShare(const Timeline& timeline) {
    const CoinsBySource total = TotalCoins(timeline);
    double all = 0;
    for (const double c : total) all += c;
    return all > 0 ? total[static_cast<std::size_t>(CoinSource::Runs)] / all : 0;
}

// Levels up to 1 give 20, level 2 gives 40 and level 7 gives 1280.
long long PassengersToLeave(int level) { return 20LL << std::max(0, level - 1); }

// With 1300 seats, level 7 asks for 1280 and is left, level 8 asks for 2560, so the result is 8.
// The limit of 60 keeps the shift inside a long long: the largest value tried is for level 59.
int LevelForSeats(long long seats) {
    int level = 1;
    while (level < 60 && PassengersToLeave(level) <= seats) ++level;
    return level;
}

std::vector<TargetCheck> CheckTargets(const std::vector<Timeline>& timelines) {
    std::vector<TargetCheck> checks;
    for (const Timeline& t : timelines) {
        const int days = std::min(30, t.days);
        const StallFigures s = Stalls(t, days);
        checks.push_back({t.profile + ": at most one session in five stalls in days 1-" + std::to_string(days) + ", never three in a row",
                          Text("%.0f of %.0f stalled (%.0f %%)", s.stalled, s.sessions, s.sessions ? 100.0 * s.stalled / s.sessions : 0) +
                              Text(", %.0f in a row at worst", s.worstStreak),
                          5 * s.stalled <= s.sessions && s.worstStreak < 3});
    }
    if (const Timeline* perfect = Find(timelines, "perfect")) {
        const Milestone* last = FindMilestone(*perfect, "Bus10");
        // Not having bought the bus also meets this target once 29 days are played, since day 30
        // is then the earliest it could come. A shorter simulation without the bus does not meet
        // it.
        checks.push_back({"perfect buys the last bus no earlier than day 30",
                          last ? Text("Bus10 on day %.0f", last->day) : Text("not bought in %.0f days", perfect->days),
                          last ? last->day >= 30 : perfect->days >= 29});
    }
    if (const Timeline* casual = Find(timelines, "casual")) {
        const Milestone* last = FindMilestone(*casual, "Bus10");
        // Here a bus not bought is a miss, even when fewer than 90 days were played.
        checks.push_back({"casual buys the last bus within 90 days",
                          last ? Text("Bus10 on day %.0f", last->day) : Text("not bought in the %.0f days played", casual->days),
                          last != nullptr && last->day <= 90});
    }
    if (!timelines.empty()) {
        const int seats = timelines.front().seatsInCatalogue;
        const int level = LevelForSeats(seats);
        checks.push_back({"the catalogue's seats reach level 8 or more",
                          Text("%.0f seats reach level %.0f (level 8 needs %.0f)", seats, level, static_cast<double>(PassengersToLeave(7))),
                          level >= 8});
    }
    const Timeline* perfect = Find(timelines, "perfect");
    const Timeline* casual = Find(timelines, "casual");
    // Both must have reached day 14, or IncomeOnDay would return 0 for a day not played; the row
    // is then left out.
    if (perfect && casual && perfect->days >= 14 && casual->days >= 14) {
        const double p = IncomeOnDay(*perfect, 14), c = IncomeOnDay(*casual, 14);
        checks.push_back({"on day 14 perfect earns at most 6x what casual earns an hour",
                          Text("%.0f against %.0f coins/h (%.1fx)", p, c, c > 0 ? p / c : 0), c > 0 && p <= 6 * c});
    }
    if (const Timeline* mixed = Find(timelines, "mixed")) {
        const double share = RunsShare(*mixed);
        checks.push_back({"runs bring at least 25 % of the mixed profile's coins", Text("%.1f %%", 100 * share), share >= 0.25});
    }
    for (const Timeline& t : timelines) {
        const CoinsBySource total = TotalCoins(t);
        const double coins = total[static_cast<std::size_t>(CoinSource::Daily)];
        const double doubled = total[static_cast<std::size_t>(CoinSource::Multiplier)];
        // Zero stands for no 2X coins and fails the check. With 900 coins against 300 the ratio is
        // 3.0 and just passes; 100 against 300 is the lower edge.
        const double ratio = doubled > 0 ? coins / doubled : 0;
        checks.push_back({t.profile + ": the daily reward's coin steps and 2X steps pay the same order (within 3x)",
                          Text("coin steps %.0f, 2X steps %.0f coins (%.1fx)", coins, doubled, ratio),
                          doubled > 0 && ratio <= 3 && ratio >= 1.0 / 3});
    }
    return checks;
}

}  // namespace balance
