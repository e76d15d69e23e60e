// Plays one profile's calendar days against the real game, in process,
// through the headless runner's scenario commands (press, hold, drive, clock,
// quit, start): the same hit test, drive policies and save as brellow-sim.
// Every session starts the game cold at its time of day and quits at its end.
#pragma once

#include "balance/Profile.h"
#include "balance/Timeline.h"

#include "engine/Random.h"
#include "engine/Services.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace brellow {
class Game;
}

namespace sim {
class SimRunner;
}

namespace balance {

struct BotSetup {
    std::string dataDirectory;
    std::uint64_t seed = 1;
    int days = 30;
    int firstYear = 2026, firstMonth = 1, firstDay = 5;  ///< a Monday
};

class PlayerBot final : engine::EventRecorder {
public:
    PlayerBot(Profile profile, BotSetup setup);
    ~PlayerBot() override;

    /// Plays every day; false with `error` set when the game refused a step
    /// (a command failed, a screen never came).
    bool Play(std::string& error);

    [[nodiscard]] const Timeline& timeline() const { return timeline_; }

private:
    // What the next coins granted are for; set before the press that grants them.
    enum class Context { Arrival, Offline, OfflineDoubled, Runs, RunsDoubled, LevelUp, Passengers, Upgrades, Buses, Other };
    enum class Option { None, Transmission, Capacity, NextBus };

    void Record(std::string_view kind, std::string_view name) override;
    void Record(std::string_view kind, std::string_view name, double value) override;

    bool StartSession(int day, const SessionPlan& plan);
    bool PlaySession(int day, int index, const SessionPlan& plan);
    bool TakeArrivals();
    bool Buy();
    bool BuyOption(Option option);
    bool FillBus();
    bool PlayRun();
    bool CloseLevelUp();
    bool WaitForNotice();

    /// Runs scenario lines; false (error set) when one fails.
    bool Do(const std::string& lines);
    /// Runs frames in tenths of a second until `ready` or `seconds` pass.
    template <typename Ready>
    bool WaitFor(Ready ready, double seconds, const char* what);
    /// Books the coins that came without a grant (idle income, the 2X's extra).
    void Checkpoint();
    void NoteLevel();
    void NoteBusMaxed();
    void AddMilestone(const std::string& name);

    [[nodiscard]] brellow::Game& game() const;
    [[nodiscard]] bool PopupShown(std::string_view name) const;
    [[nodiscard]] bool AnyPopupShown() const;
    [[nodiscard]] double SessionSeconds() const;
    [[nodiscard]] double PlayMinutes() const;
    [[nodiscard]] double CalendarDay() const;
    [[nodiscard]] std::string DriveCommand() const;
    [[nodiscard]] Option Choose() const;
    [[nodiscard]] int NextBus() const;
    [[nodiscard]] bool BusMaxed() const;
    [[nodiscard]] int BusPrice(int bus) const;

    Profile profile_;
    BotSetup setup_;
    Timeline timeline_;
    engine::Random random_;  // session lengths; the taps draw in the runner
    std::ostringstream out_, err_;
    std::unique_ptr<sim::SimRunner> runner_;

    // The session under way.
    int day_ = 0;
    int sessionStartMinute_ = 0;
    double sessionStartTime_ = 0;   // game time of the session's first frame
    double playedBefore_ = 0;       // play seconds of earlier sessions
    int purchases_ = 0;
    int ownedBuses_ = 1;

    // The coin ledger.
    Context context_ = Context::Other;
    double offlineShare_ = 1.0;     // of an offline offer, what is offline earnings (the rest: the 2X settled)
    double grantedSince_ = 0;       // net coins granted or spent since the last checkpoint
    double lastCoins_ = 0;
    double lastTimer_ = 0;
    double lastRate_ = 0;
    std::string lastRunEnd_;        // "complete" or "failed"
    int lastLevel_ = 1;
    bool anyUpgrade_ = false;
    bool allMaxed_ = false;
    bool freshGame_ = false;        // a start since the last checkpoint
    std::string lastError_;
};

}  // namespace balance
