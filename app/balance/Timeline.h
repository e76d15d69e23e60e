// What the balancing bot saw while it played one profile: a sample after
// every run, a record per session and per calendar day, each bus's stretch
// and the milestones. The report, the CSV files and the plots read it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace balance {

/// Where coins came from. Runs: the end-of-run reward (once); Videos: what a
/// watched video added on top (the second half of a doubled reward or of
/// doubled offline earnings); Daily: the daily reward's coin steps;
/// Multiplier: the extra income of its 2X steps; Idle: income paid while the
/// game runs; Offline: the offline earnings taken at a start.
enum class CoinSource { Runs, Offline, Daily, Multiplier, LevelUp, Idle, Videos };
inline constexpr int kCoinSourceCount = 7;
[[nodiscard]] std::string_view ToString(CoinSource source);

using CoinsBySource = std::array<double, kCoinSourceCount>;

struct RunSample {
    int day = 0;               ///< calendar day, from 1
    double playMinutes = 0;    ///< game time played before the run ended, over all sessions
    double seconds = 0;        ///< from the play press to the run's end, videos included
    bool completed = false;
    int station = 0;           ///< where it ended (0 after a failed run)
    int delivered = 0;
    int reward = 0;            ///< RewardAmount
    double coins = 0;          ///< after the reward was taken
    double coinRate = 0;
    int level = 1;
    int passengersReached = 0;
    int bus = 0;
    int gears = 0;
    int passengerLimit = 0;
    int passengerAlreadyTraveled = 0;
};

struct SessionRecord {
    int day = 0;
    int index = 0;             ///< within the day, from 0
    double startPlayMinutes = 0;
    double minutes = 0;        ///< game time the session lasted
    int purchases = 0;         ///< upgrades and buses bought
    double rateBefore = 0;
    double rateAfter = 0;
    int runs = 0;
    /// Nothing bought and no income gained: the player had nothing to do.
    [[nodiscard]] bool stalled() const { return purchases == 0 && rateAfter <= rateBefore; }
};

struct DayRecord {
    int day = 0;
    CoinsBySource coins{};
    double coinsEnd = 0;
    double rateEnd = 0;
    int level = 1;
    double playMinutes = 0;     ///< played that day
    double runSeconds = 0;      ///< sum over the day's runs
    int runs = 0;
};

/// One bus's life: bought, every upgrade bought, left for the next bus (-1: not yet).
struct BusStretch {
    int bus = 0;
    double boughtDay = -1, maxedDay = -1, leftDay = -1;  ///< fractional calendar days from the first start
    double boughtMinutes = -1, maxedMinutes = -1, leftMinutes = -1;  ///< play minutes
};

struct Milestone {
    std::string name;
    double playMinutes = 0;
    int day = 0;
};

struct Timeline {
    std::string profile;
    int days = 0;
    std::vector<RunSample> runs;
    std::vector<SessionRecord> sessions;
    std::vector<DayRecord> dayRecords;
    std::vector<BusStretch> buses;
    std::vector<Milestone> milestones;
    CoinsBySource spent{};          ///< not by source: [0] passengers, [1] upgrades, [2] buses
    long long ignoredPresses = 0;   ///< presses the game did not take (should be none)
    double simulatedSeconds = 0;    ///< game time played
    std::vector<int> busPrices;     ///< the shop's, by bus
    int seatsInCatalogue = 0;       ///< the buses' final capacities together: the most passengers ever delivered
};

/// The first milestone of that name, or null.
[[nodiscard]] const Milestone* FindMilestone(const Timeline& timeline, std::string_view name);

}  // namespace balance
