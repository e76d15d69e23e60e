// A week of a player's life (scenarios/week.txt) on a store on disk: every
// figure of every dump is worked out here from the rules and the designer
// data, by following the script command by command. What the rules leave to
// the moment (which taps were rated how, where a run ended, when a delivery
// restarted the income timer) is read from the trace.
#include "scenarios/RunSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

namespace {

using nlohmann::json;
using scenario_testing::RunSim;
using scenario_testing::SimResult;
using scenario_testing::TapBonus;
using scenario_testing::TempDir;

// Code below reads the time part from character 11 onwards, so the text must keep the form date,
// T, hh:mm:ss.
constexpr const char* kClock = "2026-02-02T08:00:00";  // a Monday, far from any daylight-saving change
constexpr long long kFps = 60;
constexpr long long kMicros = 1000000;
// Added to frame 1, where the start falls, this puts the grant of a double income at frame 61.
constexpr int kRewardDelayFrames = 60;  // the daily reward is granted 1 s after the start (frame 1)

json Data(const char* file) { return json::parse(std::ifstream(std::string(BRELLOW_ASSET_DIR) + "/data/" + file)); }

// Local seconds since midnight at --clock.
long long SecondOfDayAtClock() {
    int hour = 0, minute = 0, second = 0;
    // Offset 11 skips "2026-02-02T" and leaves "08:00:00", which gives 8 * 3600 = 28800.
    std::sscanf(kClock + 11, "%d:%d:%d", &hour, &minute, &second);
    return hour * 3600 + minute * 60 + second;
}

// Microseconds the runner's wall clock has moved after `frames` frames of a session.
long long WallAfter(long long frames) { return frames * kMicros / kFps; }

// "+23h50m" and the like, in microseconds.
long long Shift(const std::string& text) {
    long long micros = 0;
    // Starts at 1 to step over the sign, so the text is taken as a forward move; "+23h50m" gives
    // 82800 + 3000 = 85800 s.
    std::size_t i = 1;
    while (i < text.size()) {
        std::size_t used = 0;
        // stoll stops at the unit letter and reports in `used` how many characters it took, which
        // puts i on that letter.
        const long long n = std::stoll(text.substr(i), &used);
        i += used;
        const char unit = text[i++];
        micros += n * (unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : 1) * kMicros;
    }
    return micros;
}

// Timer calls by frame `n` of a repeating 1 s timer set in frame `from`.
long long Ticks(long long from, long long n) { return n >= from ? (n - from) / kFps + 1 : 0; }

// Level 2 needs 20 passengers, and each further level twice as many: 45 passengers pass 20 and 40
// but not 80, so they make level 3.
int LevelOf(long long passengers) {
    int level = 1;
    for (double required = 20; required <= passengers; required *= 2) ++level;
    return level;
}

// The score's share of a run's reward (score / 100, halves to even) from the
// whole score on the game-over screen; the dropped fraction breaks a tie upwards.
int HundredsOf(int wholeScore) { return wholeScore / 100 + (wholeScore % 100 >= 50 ? 1 : 0); }

// One run put together from several trace events. Station -1 with nothing delivered means that no
// delivery event followed the run.
struct RunTrace {
    std::vector<double> taps;
    bool complete = false;
    int station = -1;
    int delivered = 0;
    long long deliveryFrame = 0;
};

// Splits the trace into runs by event order: taps gather in `current` until a run event closes it,
// and a delivery, which comes after that event, belongs to the run closed last.
std::vector<RunTrace> Runs(const std::vector<json>& trace) {
    std::vector<RunTrace> runs;
    RunTrace current;
    for (const json& e : trace) {
        if (e["kind"] == "tap") current.taps.push_back(e["value"]);
        if (e["kind"] == "run") {
            current.complete = e["name"] == "complete";
            // The exchange hands over the finished run and leaves a fresh one, so its taps do not
            // leak into the next run.
            runs.push_back(std::exchange(current, {}));
        }
        if (e["kind"] == "delivery" && !runs.empty()) {
            runs.back().station = std::stoi(e["name"].get<std::string>());
            runs.back().delivered = e["value"];
            runs.back().deliveryFrame = e["frame"];
        }
    }
    return runs;
}

// The player's economy as the rules describe it.
class Player {
public:
    // Prices and limits come from the designer data and the progress starts empty; station counts
    // seeded by the script arrive later through SetStationCount.
    Player() {
        const json stations = Data("stations.json")["stations"];
        for (const json& s : stations) stations_.push_back({s["distance"], s["goldPerHour"], s["rewardGoldofStation"]});
        const json shop = Data("economy.json")["shop"];
        const json buses = Data("buses.json")["buses"];
        // A bus and its shop entry are matched by position alone, so both lists must keep the same
        // order.
        for (std::size_t i = 0; i < buses.size(); ++i) {
            const json& b = buses[i];
            buses_.push_back({b["passengerLimit"], b["passengerUpgradeRate"], b["maxPassengerLimit"], b["numberOfGears"],
                              b["maxNumberOfGears"], b["transmissionUpgradePrice"], b["busPassengerUpgradePrice"],
                              b["passengerPrice"], shop[i]["price"]});
        }
        counts_.assign(stations_.size(), 0);
        state_.assign(buses_.size(), {});
        const json reward = Data("economy.json")["dailyReward"];
        // The two reward kinds alternate: coinHours fills steps 1, 3, 5 and 7, multiplierMinutes
        // steps 2, 4 and 6. A zero in hours_ is how DailyReward tells a double-income step.
        for (std::size_t i = 0; i < 4; ++i) hours_[2 * i + 1] = reward["coinHours"][i];
        for (std::size_t i = 0; i < 3; ++i) minutes_[2 * i + 2] = reward["multiplierMinutes"][i];
        gift_ = reward["firstStartCoins"];
    }

    // Income per second is left out: AdvanceTo adds it straight to coins_. The order matters
    // because the test compares this list with the trace entry by entry.
    std::vector<double> purse;  // every amount paid in or out through the purse, in order

    // Changes only the count. The rate and the level follow at the next Start, so seeding has to
    // come before it.
    void SetStationCount(std::size_t station, long long count) { counts_.at(station) = count; }
    void MoveClock(long long micros) { wall_ += micros; }

    // Begins a session from what the last one left. The rate is summed first because the offline
    // earnings, the settled double income and the daily reward are all computed from it.
    void Start() {
        sessionWall_ = wall_;
        const long long now = sessionWall_ + WallAfter(1);
        rate_ = 0;
        reached_ = 0;
        for (std::size_t i = 0; i < stations_.size(); ++i) {
            rate_ += static_cast<double>(stations_[i].goldPerHour) * counts_[i];
            reached_ += counts_[i];
        }
        // Raising lastLevel_ together with level_ keeps levels reached in earlier sessions from
        // being rewarded again by RunEnded.
        level_ = lastLevel_ = LevelOf(reached_);
        amountForClicks_ = reward_ = 0;
        incomeFrom_ = 1;
        paidTo_ = 0;
        ResetPassengers();

        // Offline earnings: the rate over the minutes away, at most four hours.
        offer_ = 0;
        // Empty until the first Quit, so the first session has no offline earnings.
        if (lastTime_) {
            // Ten hours away are 600 minutes, cut to 240; at a rate of 7200 an hour that offers
            // 7200 / 60 * 240 = 28800 coins.
            const double minutes = std::min(static_cast<double>(now - *lastTime_) / (60.0 * kMicros), 240.0);
            const float earnings = std::nearbyint(static_cast<float>(rate_ / 60.0 * minutes));
            if (earnings > 0) offer_ += earnings;
        }
        // A double income left running: settled from the moment it started.
        timer_ = savedTimer_;
        multiplierOn_ = false;
        if (timer_ > 0) {
            // The max keeps a start that lies after `now` from counting as negative time.
            const double elapsed = std::max(0.0, static_cast<double>(now - multiplierStart_) / kMicros);
            // With 300 s saved and a rate of 7200, 120 s elapsed add 240 coins to the offer and
            // 180 s run on; 1000 s elapsed add only 600 coins, and the timer ends.
            const double covered = std::min(elapsed, timer_);
            const double extra = std::trunc(covered * rate_ / 3600.0);
            if (extra > 0) offer_ += static_cast<float>(extra);
            if (elapsed < timer_) {
                StartMultiplier(timer_ - elapsed, 1);
            } else {
                timer_ = 0;
            }
        }
        DailyReward(now);
    }

    // Pays income up to the quitting frame before anything is saved. The timer is kept in whole
    // seconds, so 179.6 becomes 179, and wall_ stops here for MoveClock to push on while the game
    // is closed.
    void Quit(long long frame) {
        AdvanceTo(frame);
        savedTimer_ = timer_ > 0 ? static_cast<int>(timer_) : 0;
        lastTime_ = wall_ = sessionWall_ + WallAfter(frame);
    }

    // Income and double-income steps up to and including frame `n`.
    void AdvanceTo(long long n) {
        // Frames already settled are not paid twice, so callers may ask for the same frame again.
        if (n <= paidTo_) return;
        const double perSecond = std::trunc(rate_ / 3600.0);
        // Below 3600 an hour perSecond would truncate to 0, and this model has no rule for such
        // slow incomes.
        EXPECT_GE(rate_, 3600.0) << "this week is worked out for a coin a second or more";
        // Pays only the ticks since the last settlement. From frame 60 to 180 with the timer set
        // in frame 1, that is 3 - 1 = 2 ticks; a rate of 7300 pays 2 coins for each.
        coins_ += perSecond * static_cast<double>(Ticks(incomeFrom_, n) - Ticks(incomeFrom_, paidTo_));
        if (multiplierOn_) {
            // A double income pays the same amount once more per step, on its own timer, and stops
            // at multiplierSteps_ however far `n` lies beyond it.
            const long long done = std::min(Ticks(multiplierFrom_, n), multiplierSteps_);
            coins_ += perSecond * static_cast<double>(done - multiplierDone_);
            multiplierDone_ = done;
            timer_ = multiplierTimer0_ - static_cast<double>(done);
            // A fractional duration ends below zero: 179.5 s takes 180 steps and leaves -0.5,
            // which Quit saves as 0.
            if (done == multiplierSteps_) multiplierOn_ = false;
        }
        paidTo_ = n;
    }

    // Holding for 1 s makes 3 attempts, at 0, 0.7 and 0.9 s. The 1e-9 keeps a time such as 1.1 s,
    // which falls right on an attempt, from losing it to rounding.
    void HoldAddPassenger(double seconds) {
        // Attempts at 0 s, 0.7 s, 0.9 s, 1.1 s ... while held.
        const int attempts = 1 + (seconds >= 0.7 ? static_cast<int>(std::floor((seconds - 0.7) / 0.2 + 1e-9)) + 1 : 0);
        const Bus& bus = Selected();
        for (int i = 0; i < attempts; ++i) {
            // Judged against the coins as last settled, since no income is added during the hold.
            // The first refusal ends the hold, because neither coins nor room can grow within it.
            if (coins_ < price_) return;
            if (state_[selected_].traveled + passengers_ >= Limit()) return;
            Pay(-price_);
            ++passengers_;
            // The price climbs by the base price each time: at a base of 10, three passengers cost
            // 10 + 20 + 30 = 60.
            price_ += bus.passengerPrice;
        }
    }

    void TransmissionUpgrade() {
        BusState& s = state_[selected_];
        // The price grows with the steps already bought on this bus: a base of 500 asks 500, then
        // 1000, then 1500.
        const double price = static_cast<double>(Selected().transmissionPrice) * (s.transmissionSteps + 1);
        if (Gears() >= Selected().maxGears || coins_ < price) return;
        Pay(-price);
        ++s.transmissionSteps;
    }

    void PassengerUpgrade() {
        BusState& s = state_[selected_];
        const double price = static_cast<double>(Selected().passengerStepPrice) * (s.passengerSteps + 1);
        if (Selected().maxLimit <= Limit() || coins_ < price) return;
        Pay(-price);
        ++s.passengerSteps;
        // Has to follow the step above, because ResetPassengers looks at the raised limit to see
        // whether there is room again.
        if (passengers_ == 0) ResetPassengers();  // a full bus gets its free passenger back
    }

    // One button both buys and selects: a purchase falls through to the selection, while a bus
    // that is too dear leaves purse and selection as they were.
    void ShopButton(int bus) {
        if (!owned_.count(bus)) {
            if (coins_ < buses_.at(bus).shopPrice) return;
            Pay(-buses_[bus].shopPrice);
            owned_.insert(bus);
        }
        if (bus == selected_) return;
        selected_ = bus;
        // Passengers already bought for the old bus are dropped without a refund, and the count
        // starts again from the new bus's own room.
        ResetPassengers();
    }

    // Applies a finished run. It must come before Scored, which needs the station and tap bonus
    // set here; the reward itself is paid later, by NoThanks.
    void RunEnded(const RunTrace& run, bool expectComplete) {
        EXPECT_EQ(run.complete, expectComplete);
        for (const double rating : run.taps) amountForClicks_ += TapBonus(rating);
        lastComplete_ = run.complete;
        lastStation_ = 0;  // a failed run is rated at the first station
        if (run.complete) {
            BusState& s = state_[selected_];
            const int room = std::max(0, Limit() - s.traveled);
            // Only passengers that still fit the bus's lifetime limit count: with a limit of 20,
            // 18 already carried and 5 aboard, 2 are delivered.
            const int delivered = std::min(passengers_, room);
            EXPECT_EQ(run.delivered, delivered) << "passengers delivered";
            EXPECT_GT(delivered, 0) << "every completed run of this week delivers (the delivery tells where it ended)";
            EXPECT_TRUE(run.station >= 0 && run.station < static_cast<int>(stations_.size()));
            // The expectations above report a fault but do not stop, so this check keeps a station
            // of -1 from being used as an index.
            if (delivered > 0 && run.station >= 0 && run.station < static_cast<int>(stations_.size())) {
                // The delivery restarts the income timer at its new rate.
                AdvanceTo(run.deliveryFrame - 1);
                // Income up to the frame before has just been paid at the old rate; the first tick
                // at the new rate falls in the delivery frame itself.
                incomeFrom_ = run.deliveryFrame;
                rate_ += static_cast<double>(delivered) * stations_[run.station].goldPerHour;
                counts_[run.station] += delivered;
                s.traveled += delivered;
                reached_ += delivered;
                level_ = LevelOf(reached_);
                // A run may skip levels, and each one passed pays: going from level 1 to 3 adds
                // 200 + 300 = 500, held until it is claimed.
                for (int level = lastLevel_ + 1; level <= level_; ++level) levelReward_ += 100 * level;
                lastLevel_ = std::max(lastLevel_, level_);
                lastStation_ = run.station;
            }
        }
        // Runs after a failure too, so passengers bought for a missed run are gone. It follows the
        // update of `traveled`, which decides whether a free passenger still fits.
        ResetPassengers();
    }

    // The run's whole score as the game-over screen shows it.
    void Scored(int wholeScore) {
        highScore_ = std::max(highScore_, wholeScore);
        // Station 0 has no station before it, and a failed run is rated there whatever its score,
        // so neither is checked.
        if (lastComplete_ && lastStation_ > 0) {
            EXPECT_LE(stations_[lastStation_ - 1].distance, wholeScore) << "the run ended past the station before";
        }
        // A station reward of 50, a tap bonus of 12 and a score of 1250 give 50 + 12 + 13 = 75.
        reward_ = stations_[lastStation_].reward + amountForClicks_ + HundredsOf(wholeScore);
    }
    [[nodiscard]] int reward() const { return reward_; }

    void NoThanks() {
        // Returning here also keeps amountForClicks_, so the tap bonus of a failed run carries
        // over to the next run of the session.
        if (!lastComplete_) return;  // "Home" after a failed run pays nothing
        Pay(reward_);
        amountForClicks_ = 0;
    }
    void ClaimLevelReward() {
        // A zero must not reach Pay, as it would add an entry to the purse list that the trace
        // comparison would then expect.
        if (levelReward_ > 0) Pay(levelReward_);
        levelReward_ = 0;
    }
    void TakeOffline() {
        if (offer_ > 0) Pay(offer_);
        offer_ = 0;
    }

    void Check(const json& dump) {
        // Time moves only here, in RunEnded and in Quit, so income is brought up to the dump's
        // frame before anything is compared.
        AdvanceTo(dump["frame"]);
        EXPECT_EQ(dump["coins"].get<double>(), coins_);
        // Each checkpoint is judged from the one before: one fault shows once.
        coins_ = dump["coins"].get<double>();
        EXPECT_EQ(dump["coinRate"].get<double>(), rate_);
        EXPECT_EQ(dump["level"], level_);
        EXPECT_EQ(dump["passengersReached"], reached_);
        EXPECT_EQ(dump["rewardNumber"], rewardNumber_);
        // The one figure compared with a tolerance, since a resumed timer carries a fraction of a
        // second.
        EXPECT_NEAR(dump["multiplierTimer"].get<double>(), timer_, 1e-3);
        // The set is sorted, so the dump has to list the buses in ascending order.
        EXPECT_EQ(dump["ownedBuses"], json(std::vector<int>(owned_.begin(), owned_.end())));
        EXPECT_EQ(dump["selectedBus"], selected_);
        EXPECT_EQ(dump["busNumber"], selected_);
        EXPECT_EQ(dump["passengerLimit"], Limit());
        EXPECT_EQ(dump["passengerAlreadyTraveled"], state_[selected_].traveled);
        EXPECT_EQ(dump["numberOfGears"], Gears());
        EXPECT_EQ(dump["highScore"], highScore_);
        EXPECT_EQ(dump["passengers"], passengers_);
        EXPECT_EQ(dump["priceOfPassenger"].get<double>(), price_);
        EXPECT_EQ(dump["amountForClicks"], amountForClicks_);
        EXPECT_EQ(dump["rewardAmount"], reward_);
    }

private:
    struct Station {
        int distance, goldPerHour, reward;
    };
    // The constructor fills these by position; swapping two of the int fields would still compile
    // and silently exchange their figures.
    struct Bus {
        int limit, limitStep, maxLimit, gears, maxGears, transmissionPrice, passengerStepPrice, passengerPrice;
        double shopPrice;
    };
    // Kept per bus and across sessions, so changing buses loses neither upgrades nor passengers
    // carried.
    struct BusState {
        int transmissionSteps = 0, passengerSteps = 0, traveled = 0;
    };

    const Bus& Selected() const { return buses_[selected_]; }
    int Limit() const { return Selected().limit + Selected().limitStep * state_[selected_].passengerSteps; }
    int Gears() const { return Selected().gears + state_[selected_].transmissionSteps; }

    void Pay(double amount) {
        coins_ += amount;
        purse.push_back(amount);
    }

    // The first passenger is free, and price_ is what the next one costs. A bus that has used up
    // its limit gets neither a passenger nor a price.
    void ResetPassengers() {
        const bool room = state_[selected_].traveled < Limit();
        passengers_ = room ? 1 : 0;
        price_ = room ? Selected().passengerPrice : 0;
    }

    void StartMultiplier(double seconds, long long fromFrame) {
        EXPECT_FALSE(multiplierOn_) << "this week never runs two double incomes at once";
        multiplierOn_ = true;
        multiplierTimer0_ = timer_ = seconds;
        // A started second counts as a full step, so 179.5 s pays 180 times.
        multiplierSteps_ = static_cast<long long>(std::ceil(seconds));
        // The first step is paid in this very frame: 1 for a timer carried over from the last
        // session, 61 for one granted by the daily reward.
        multiplierFrom_ = fromFrame;
        multiplierDone_ = 0;
    }

    // The seven-step cycle in a seven-day window; 8 is the first-start gift.
    void DailyReward(long long now) {
        // Counted from local midnight of the clock's date, which makes that date day 0; 16 hours
        // after 08:00 day 1 begins.
        const double localSeconds = static_cast<double>(SecondOfDayAtClock()) + static_cast<double>(now) / kMicros;
        const long long today = static_cast<long long>(std::floor(localSeconds / 86400));
        // Measured from the midnight that opened the day, not from the login, so "more than 1"
        // means that the next midnight has passed, even if the login was minutes before it.
        const auto daysSince = [&](long long day) { return (localSeconds - static_cast<double>(day) * 86400) / 86400; };
        int step = 0;
        if (rewardNumber_ == 0) {
            rewardDay_ = lastLoginDay_ = today;
            step = 8;
        } else if (daysSince(lastLoginDay_) > 1) {
            // With the window opened on day 0, a start at 08:00 on day 7 is 7.33 days in, so the
            // cycle begins again at step 1.
            if (daysSince(rewardDay_) > 7) {
                rewardDay_ = today;
                step = 1;
            } else {
                step = rewardNumber_;
            }
            lastLoginDay_ = today;
        }
        if (step == 0) return;
        if (step == 8) {
            Pay(gift_);
        } else if (hours_[step] > 0) {
            // Booked at once although the game grants it a second later, so a dump meant to match
            // must come after that second.
            Pay(rate_ * hours_[step]);
        } else {
            // Wall time of the grant in frame 61, about 1.017 s into the session; a later Start
            // settles the double income from this moment.
            multiplierStart_ = sessionWall_ + WallAfter(1 + kRewardDelayFrames);
            StartMultiplier(minutes_[step] * 60.0, 1 + kRewardDelayFrames);
        }
        // The gift stands in for step 1, so step 2 follows it; after step 7 the cycle returns to
        // 1.
        rewardNumber_ = step == 8 ? 2 : step == 7 ? 1 : step + 1;
    }

    std::vector<Station> stations_;
    std::vector<Bus> buses_;
    // The daily reward's amounts by step: hours of income (odd), minutes of double income (even), the gift (8).
    int hours_[9] = {};
    int minutes_[9] = {};
    int gift_ = 0;
    std::vector<long long> counts_;
    std::vector<BusState> state_;
    std::set<int> owned_{0};
    int selected_ = 0;
    int passengers_ = 1;
    double price_ = 0;

    double coins_ = 0;
    double rate_ = 0;
    long long reached_ = 0;
    int level_ = 1, lastLevel_ = 1, levelReward_ = 0;
    long long incomeFrom_ = 1, paidTo_ = 0;

    long long wall_ = 0, sessionWall_ = 0;  // microseconds after --clock
    std::optional<long long> lastTime_;
    // A float like the amounts added to it, so large offers are rounded to float precision before
    // they are paid.
    float offer_ = 0;

    double timer_ = 0;
    int savedTimer_ = 0;
    long long multiplierStart_ = 0;
    bool multiplierOn_ = false;
    double multiplierTimer0_ = 0;
    long long multiplierSteps_ = 0, multiplierFrom_ = 0, multiplierDone_ = 0;

    int rewardNumber_ = 0;
    long long rewardDay_ = 0, lastLoginDay_ = 0;

    int amountForClicks_ = 0, reward_ = 0, highScore_ = 0;
    bool lastComplete_ = false;
    int lastStation_ = 0;
};

TEST(EconomyWeek, EveryCheckpointOfAWeekHoldsWhatTheRulesPaidAndCharged) {
    std::ifstream file(std::string(BRELLOW_TEST_DIR) + "/../scenarios/week.txt");
    ASSERT_TRUE(file) << "scenarios/week.txt";
    std::stringstream text;
    text << file.rdbuf();
    const std::string script = text.str();

    TempDir dir;
    sim::SimOptions options;
    options.storePath = dir.File("store.db");
    options.tracePath = dir.File("trace.jsonl");
    options.clock = kClock;
    // The whole script is played first; the loop below then reads it a second time and moves the
    // model alongside the finished output.
    const SimResult result = RunSim(script, options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<json> trace = scenario_testing::RunSession::ReadLines(options.tracePath);
    const std::vector<RunTrace> runs = Runs(trace);

    // Follow the script: the player's figures move as the rules say for each command.
    Player player;
    std::size_t output = 0, run = 0;
    // The first session opens without a start command, hence true from the beginning.
    bool pendingStart = true, gameClosed = false;
    long long lastDumpFrame = -1;
    int dumps = 0;
    std::string previous;
    std::istringstream lines(script);
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string command, arg;
        words >> command >> arg;
        if (command.empty()) continue;
        SCOPED_TRACE("week.txt line " + std::to_string(lineNumber) + ": " + line);
        const bool closed = command == "store" || command == "clock" || command == "ads";
        // The start is put off until a command needs the running game, so that store and clock
        // lines coming before it are already applied.
        if (!closed && command != "start" && pendingStart) {
            player.Start();
            pendingStart = false;
        }
        const auto next = [&]() -> json {
            if (output >= result.lines.size()) {
                ADD_FAILURE() << "the run printed fewer lines than the script asks for";
                // The empty object makes the caller's own check on the path or frame fail, which
                // ends the test.
                return json::object();
            }
            return result.lines[output++];
        };
        if (command == "store") {
            std::string key, type, value;
            words >> key >> type >> value;
            ASSERT_EQ(arg, "set");
            ASSERT_EQ(key.rfind("PassengerAtThisStation", 0), 0u) << "only station counts are seeded";
            player.SetStationCount(std::stoul(key.substr(std::string("PassengerAtThisStation").size())), std::stoll(value));
        } else if (command == "ads") {
            ASSERT_EQ(arg, "none") << "a missed run here ends without a revive offer";
        } else if (command == "clock") {
            ASSERT_TRUE(gameClosed && arg[0] == '+') << "the clock moves forward while the game is closed";
            player.MoveClock(Shift(arg));
        } else if (command == "start") {
            pendingStart = true;
            gameClosed = false;
        } else if (command == "quit") {
            // Only a dump tells the frame number, so Quit takes its moment from the last one;
            // blank and comment lines in between do not matter.
            ASSERT_EQ(previous, "dump") << "a quit follows a dump, which marks its moment";
            player.Quit(lastDumpFrame);
            gameClosed = true;
        } else if (command == "hold") {
            ASSERT_EQ(arg, "MainMenu/AddPassenger");
            double seconds = 0;
            words >> seconds;
            player.HoldAddPassenger(seconds);
        } else if (command == "press") {
            // Presses not listed here leave the model as it is. "PopUpBusShop/Bus" is 16
            // characters long, so Bus02 reads as 2 and becomes index 1.
            if (arg == "MainMenu/TransmissionUpgrade") player.TransmissionUpgrade();
            else if (arg == "MainMenu/PassengerUpgrade") player.PassengerUpgrade();
            else if (arg.rfind("PopUpBusShop/Bus", 0) == 0) player.ShopButton(std::stoi(arg.substr(16)) - 1);
            else if (arg == "PopUpOfflineEarning/Take") player.TakeOffline();
            else if (arg == "PopUpLevelUp/Claim") player.ClaimLevelReward();
            else if (arg == "GameOver/NoThanks") player.NoThanks();
        } else if (command == "drive") {
            ASSERT_LT(run, runs.size()) << "the trace has fewer runs than the script";
            player.RunEnded(runs[run++], arg == "perfect");
        } else if (command == "text") {
            const json shown = next();
            ASSERT_EQ(shown.value("path", ""), arg);
            // The distance has to be read before the reward, because Scored works out the reward
            // compared next.
            if (arg == "GameOver/Distance") player.Scored(std::stoi(shown["text"].get<std::string>()));
            if (arg == "GameOver/Reward") {
                EXPECT_EQ(shown["text"], std::to_string(player.reward()));
            }
        } else if (command == "dump") {
            const json dump = next();
            ASSERT_TRUE(dump.contains("frame"));
            SCOPED_TRACE("dump " + std::to_string(++dumps));
            player.Check(dump);
            lastDumpFrame = dump["frame"];
        } else {
            // Waiting needs no step of its own, as time comes from the dumps. An unknown command
            // fails here instead of letting the model drift.
            ASSERT_TRUE(command == "wait" || command == "frames") << "a command this test does not follow: " << command;
        }
        previous = command;
    }
    // Together with the checks in the loop, this also catches output lines and runs the script did
    // not account for.
    EXPECT_EQ(output, result.lines.size());
    EXPECT_EQ(run, runs.size());

    // Every coin paid in or out went through the purse as worked out above.
    std::vector<double> traced;
    for (const json& e : trace) {
        if (e["kind"] == "coins") traced.push_back(e["value"]);
    }
    // Compares order, count and exact amounts, so a payment that is missing, doubled or made at
    // the wrong moment shows even if the balances agree.
    EXPECT_EQ(traced, player.purse);
}

}  // namespace
