/*
 * Plays the game as a person would, by sending text commands to a SimRunner, and records the
 * outcome in a Timeline. Play walks the days and sessions; a session starts the game, clears the
 * arrival popups, then repeats buying, filling the bus and driving until its time is up. Coins are
 * attributed in two ways: Record books reported grants by the current context_, and Checkpoint
 * books what no report explained. So context_ must be set before a command and reset after it.
 * Failures travel up as false, with the reason in lastError_.
 */
#include "balance/PlayerBot.h"

#include "balance/CalendarDate.h"

#include "sim/SimRunner.h"
#include "sim/StateDump.h"

#include "game/driving/RoadConfig.h"
#include "game/driving/TypeOfVehicle.h"
#include "game/economy/CoinManager.h"
#include "game/economy/TimeBaseMultiplierReward.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/ViewController.h"
#include "game/scene/Game.h"
#include "game/scene/GameData.h"
#include "game/scene/GameParts.h"
#include "game/screens/popups/PopUpOfflineEarning.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/PassengerManager.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace balance {

namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

std::string BusName(int bus) { return std::string(brellow::ToString(static_cast<brellow::TypeOfVehicle>(bus))); }

}  // namespace

// The seed comes from the member setup_, as the parameter has been moved from; setup_ therefore
// has to be declared before random_. The same setup gives the same seed.
PlayerBot::PlayerBot(Profile profile, BotSetup setup)
    : profile_(std::move(profile)), setup_(std::move(setup)), random_(setup_.seed * 2654435761u + 97) {
    timeline_.profile = profile_.name;
    timeline_.days = setup_.days;
    timeline_.buses.push_back({0, 0, -1, -1, 0, -1, -1});  // the first bus is owned from the start
}

PlayerBot::~PlayerBot() = default;

brellow::Game& PlayerBot::game() const { return *runner_->game(); }

// Keeps the latest run result, which PlayRun clears before a drive and then compares with "failed"
// and "complete".
void PlayerBot::Record(std::string_view kind, std::string_view name) {
    if (kind == "run") lastRunEnd_ = std::string(name);
}

void PlayerBot::Record(std::string_view kind, std::string_view name, double value) {
    if (kind != "coins") return;
    // Counted before the spend branch returns, so that Checkpoint sees purchases as well as
    // grants. If the balance goes from 1000 to 1250 with a grant of 300 and a spend of -100, just
    // 50 remain unexplained.
    grantedSince_ += value;
    if (name == "spend") {
        // Whatever is spent outside the two shop contexts counts as passengers. Spends carry a
        // negative value, so subtracting makes the total grow.
        const int what = context_ == Context::Buses ? 2 : context_ == Context::Upgrades ? 1 : 0;
        timeline_.spent[static_cast<std::size_t>(what)] -= value;
        return;
    }
    // Needs the day's record to exist, which Play ensures by adding it before the first session.
    DayRecord& today = timeline_.dayRecords.back();
    const auto book = [&](CoinSource source, double coins) { today.coins[static_cast<std::size_t>(source)] += coins; };
    switch (context_) {
        case Context::Arrival: book(CoinSource::Daily, value); break;  // the reward comes 1 s after a start
        // The offer is one sum, split by the share StartSession measured: 500 coins at a share of
        // 0.8 book 400 as offline and 100 as multiplier.
        case Context::Offline:
            book(CoinSource::Offline, value * offlineShare_);
            book(CoinSource::Multiplier, value * (1.0 - offlineShare_));
            break;
        // The video half is taken off first, then the rest is split as above: 1000 coins give 500
        // to videos, 400 to offline and 100 to the multiplier.
        case Context::OfflineDoubled:
            book(CoinSource::Videos, value / 2);
            book(CoinSource::Offline, value / 2 * offlineShare_);
            book(CoinSource::Multiplier, value / 2 * (1.0 - offlineShare_));
            break;
        case Context::Runs: book(CoinSource::Runs, value); break;
        case Context::RunsDoubled:
            book(CoinSource::Runs, value / 2);
            book(CoinSource::Videos, value / 2);
            break;
        case Context::LevelUp: book(CoinSource::LevelUp, value); break;
        default: book(CoinSource::Idle, value); break;  // not expected; kept rather than lost
    }
}

// Runs one or more command lines, counts ignored presses and settles the coins. The other steps go
// through here so that no stretch of play misses its Checkpoint.
bool PlayerBot::Do(const std::string& lines) {
    const int code = runner_->Play(lines);
    // A press the game ignored is said on the message stream; count it.
    const std::string said = err_.str();
    for (std::size_t at = said.find("ignored"); at != std::string::npos; at = said.find("ignored", at + 1)) {
        ++timeline_.ignoredPresses;
    }
    // Emptied after each call, or the next one would count the same messages again. The copy in
    // said still serves the error text below.
    err_.str({});
    if (code != 0) {
        lastError_ = "day " + std::to_string(day_ + 1) + ": \"" + lines + "\": " + said;
        return false;
    }
    Checkpoint();
    return true;
}

// Polls the condition in steps of 6 frames, taken as 0.1 s. The condition is tested before the
// time limit, so one that already holds costs no frames. A timeout fills lastError_, but the
// caller decides whether it is fatal: PlayRun goes on without a revive offer.
template <typename Ready>
bool PlayerBot::WaitFor(Ready ready, double seconds, const char* what) {
    for (double waited = 0; !ready(); waited += 0.1) {
        if (waited >= seconds) {
            lastError_ = "day " + std::to_string(day_ + 1) + ": " + what + " did not come within " + Seconds(seconds) + " s";
            return false;
        }
        if (!Do("frames 6")) return false;
    }
    return true;
}

void PlayerBot::Checkpoint() {
    // Without a running game the last figures stay as they are; Play reads them at the end of the
    // day, after the session has quit.
    if (!runner_->game()) return;
    const brellow::GameParts& parts = game().parts();
    const double coins = parts.coinManager->CoinAmount;
    const double timer = std::max(0.0, parts.multiplier->timer);
    // Coins that came without a report, meaning idle income and its 2X part.
    const double unexplained = coins - lastCoins_ - grantedSince_;
    // The 2X pays the whole coins of a second's income on each of its seconds.
    double extra = 0;
    // Across a start the 2X was settled in the offline offer, booked when taken.
    if (freshGame_) lastTimer_ = timer;
    freshGame_ = false;
    // The 2X part is capped by the seconds the timer lost times the whole coins a second. At 7200
    // coins an hour and a timer going from 100 to 94, that is 6 times 2, so 24 unexplained coins
    // split into 12 for the multiplier and 12 idle.
    if (lastTimer_ > timer) extra = std::min(unexplained, (lastTimer_ - timer) * std::trunc(lastRate_ / 3600.0));
    if (!timeline_.dayRecords.empty()) {
        DayRecord& today = timeline_.dayRecords.back();
        // A negative remainder would make extra negative as well; clamping sends the whole
        // difference to idle, and the day's sources still add up to the change in balance.
        today.coins[static_cast<std::size_t>(CoinSource::Multiplier)] += std::max(0.0, extra);
        today.coins[static_cast<std::size_t>(CoinSource::Idle)] += unexplained - std::max(0.0, extra);
    }
    lastCoins_ = coins;
    lastTimer_ = timer;
    lastRate_ = parts.coinManager->CoinRate;
    grantedSince_ = 0;
}

bool PlayerBot::PopupShown(std::string_view name) const {
    for (const std::string& shown : sim::ShownPopups(game())) {
        if (shown == name) return true;
    }
    return false;
}

bool PlayerBot::AnyPopupShown() const { return !sim::ShownPopups(game()).empty(); }

double PlayerBot::SessionSeconds() const { return game().scene().time().time - sessionStartTime_; }

// Time of finished sessions plus the running one, so it goes on across restarts of the game.
double PlayerBot::PlayMinutes() const { return (playedBefore_ + (runner_->game() ? SessionSeconds() : 0.0)) / 60.0; }

// Zero-based with a fraction, unlike the one-based day in the records: day_ 2 with a session
// starting at minute 720 begins at 2.5.
double PlayerBot::CalendarDay() const {
    return day_ + (sessionStartMinute_ * 60.0 + (runner_->game() ? SessionSeconds() : 0.0)) / 86400.0;
}

std::string PlayerBot::DriveCommand() const {
    const auto& s = profile_.taps.shares;
    return "drive mix " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]) + " " +
           std::to_string(s[3]);
}

// The first time wins; callers may report the same milestone again without moving it.
void PlayerBot::AddMilestone(const std::string& name) {
    if (FindMilestone(timeline_, name)) return;
    timeline_.milestones.push_back({name, PlayMinutes(), day_ + 1});
}

void PlayerBot::NoteLevel() {
    const int level = game().parts().levelManager->level;
    // One run can gain several levels: going from 3 to 5 records both "level 4" and "level 5", at
    // the same time.
    for (int reached = lastLevel_ + 1; reached <= level; ++reached) AddMilestone("level " + std::to_string(reached));
    lastLevel_ = std::max(lastLevel_, level);
}

bool PlayerBot::BusMaxed() const {
    const brellow::RoadConfig& road = *game().parts().roadConfig;
    return road.numberOfGears >= road.maxNumberOfGears && road.passengerMaxLimit <= static_cast<float>(road.passengerLimit);
}

// Looks at the bus in use, the last stretch, and stamps it once. The overall milestone needs every
// bus owned and every stretch stamped, so a bus left before it was maxed holds it back.
void PlayerBot::NoteBusMaxed() {
    BusStretch& stretch = timeline_.buses.back();
    if (stretch.maxedDay >= 0 || !BusMaxed()) return;
    stretch.maxedDay = CalendarDay();
    stretch.maxedMinutes = PlayMinutes();
    AddMilestone(BusName(stretch.bus) + " maxed");
    bool everyBus = ownedBuses_ == brellow::kVehicleCount;
    for (const BusStretch& s : timeline_.buses) everyBus = everyBus && s.maxedDay >= 0;
    if (everyBus && !allMaxed_) {
        allMaxed_ = true;
        AddMilestone("everything maxed");
    }
}

// Buses are bought in order, so the number owned is also the index of the next one; -1 means none
// is left.
int PlayerBot::NextBus() const { return ownedBuses_ < brellow::kVehicleCount ? ownedBuses_ : -1; }

int PlayerBot::BusPrice(int bus) const { return game().data().economy.shopPrices[static_cast<std::size_t>(bus)]; }

// Picks one purchase the balance covers, or None. Bus-first buys the next bus as soon as it is
// affordable and otherwise the cheapest upgrade. The other strategy takes upgrades first and turns
// to a bus when the present one has none left. With 500 coins and prices of 300 for transmission
// and 200 for capacity, capacity is chosen; on equal prices transmission wins.
PlayerBot::Option PlayerBot::Choose() const {
    const brellow::GameParts& parts = game().parts();
    const brellow::RoadConfig& road = *parts.roadConfig;
    const double coins = parts.coinManager->CoinAmount;
    Option upgrade = Option::None;
    double upgradePrice = 0;
    bool upgradesLeft = false;
    const auto consider = [&](Option option, bool open, int price) {
        if (!open) return;
        // Set before the price is compared, so an open upgrade that is still too dear makes the
        // bot save up instead of going for the bus.
        upgradesLeft = true;
        if (price <= coins && (upgrade == Option::None || price < upgradePrice)) {
            upgrade = option;
            upgradePrice = price;
        }
    };
    consider(Option::Transmission, road.numberOfGears < road.maxNumberOfGears, road.TransmissionUpgradePrice());
    consider(Option::Capacity, road.passengerMaxLimit > static_cast<float>(road.passengerLimit), road.PassengerUpgradePrice());
    const int bus = NextBus();
    const bool busAffordable = bus >= 0 && BusPrice(bus) <= coins;
    if (profile_.buying == BuyingStrategy::BusFirst) return busAffordable ? Option::NextBus : upgrade;
    if (upgrade != Option::None) return upgrade;
    return !upgradesLeft && busAffordable ? Option::NextBus : Option::None;
}

bool PlayerBot::WaitForNotice() {
    // The notice of a bought upgrade lies over the menu's buttons for 1.5 s.
    return WaitFor([&] { return !PopupShown("PopUpUpdate"); }, 3.0, "the upgrade notice to go");
}

bool PlayerBot::Buy() {
    // Chosen anew after each purchase because the balance, the prices and the open upgrades have
    // changed. BuyOption fails when nothing was sold, which keeps this from repeating a purchase
    // without effect.
    for (Option option = Choose(); option != Option::None; option = Choose()) {
        if (!BuyOption(option)) return false;
    }
    return true;
}

bool PlayerBot::BuyOption(Option option) {
    const double before = game().parts().coinManager->CoinAmount;
    const std::string wait = "\nwait " + Seconds(profile_.reactionSeconds);
    if (option == Option::NextBus) {
        const int bus = NextBus();
        // Set before the commands run, because the spend is reported while they play.
        context_ = Context::Buses;
        if (!WaitForNotice() || !Do("press MainMenu/BusShop\nwait 1\npress PopUpBusShop/" + BusName(bus) + wait + "\npress PopUpBusShop/Close\nwait 1")) return false;
        // A sold bus is also put to use, so the bus number in the road config shows whether the
        // press worked.
        if (game().parts().roadConfig->busNumber != bus) {
            lastError_ = "day " + std::to_string(day_ + 1) + ": the shop did not sell " + BusName(bus);
            return false;
        }
        // The old stretch must be closed before the new one is added, as back() then means the new
        // bus. Leaving and buying fall on the same moment, so the stretches join without a gap.
        if (!timeline_.buses.empty()) {
            timeline_.buses.back().leftDay = CalendarDay();
            timeline_.buses.back().leftMinutes = PlayMinutes();
        }
        ++ownedBuses_;
        timeline_.buses.push_back({bus, CalendarDay(), -1, -1, PlayMinutes(), -1, -1});
        AddMilestone(BusName(bus));
    } else {
        context_ = Context::Upgrades;
        const char* button = option == Option::Transmission ? "MainMenu/TransmissionUpgrade" : "MainMenu/PassengerUpgrade";
        if (!WaitForNotice() || !Do(std::string("press ") + button + wait)) return false;
        // A lower balance is the proof of sale for an upgrade.
        if (game().parts().coinManager->CoinAmount >= before) {
            lastError_ = "day " + std::to_string(day_ + 1) + ": " + button + " sold nothing";
            return false;
        }
        if (!anyUpgrade_) AddMilestone("first upgrade");
        anyUpgrade_ = true;
    }
    context_ = Context::Other;
    ++purchases_;
    // Checked after both kinds of purchase, once buses.back() is the bus in use.
    NoteBusMaxed();
    return true;
}

// Works out how many passengers fit in the free seats and in the share of the balance set aside
// for them. The price rises with each one: starting at 10 with a step of 5 and a budget of 50, the
// costs 10, 15 and 20 fit and 25 does not, so it buys 3.
bool PlayerBot::FillBus() {
    const brellow::GameParts& parts = game().parts();
    const brellow::RoadConfig& road = *parts.roadConfig;
    const brellow::PassengerManager& passengers = *parts.passengerManager;
    const int room = road.passengerLimit - road.passengerAlreadyTraveled - passengers.passengers;
    const double budget = parts.coinManager->CoinAmount * profile_.passengerShare;
    int buys = 0;
    double spend = 0;
    for (double price = passengers.priceOfPassenger; buys < room && spend + price <= budget; price += road.passengerPrice) {
        spend += price;
        ++buys;
    }
    if (buys == 0) return true;
    // A held button buys at once, then 0.7 s after the press and every 0.2 s.
    context_ = Context::Passengers;
    // The hold ends midway between two repeats, so small timing differences do not change the
    // count. For 3 buys it lasts 1.0 s, which covers the buys at 0, 0.7 and 0.9 s and ends before
    // the one at 1.1 s.
    const bool done = WaitForNotice() && Do("hold MainMenu/AddPassenger " + Seconds(buys == 1 ? 0.1 : 0.6 + 0.2 * (buys - 1)) + "\nwait " +
                         Seconds(profile_.reactionSeconds));
    context_ = Context::Other;
    return done;
}

// No popup counts as success, so it can be called wherever one might appear; PlayRun does so on
// the game-over screen and again on the menu.
bool PlayerBot::CloseLevelUp() {
    if (!PopupShown("PopUpLevelUp")) return true;
    context_ = Context::LevelUp;
    const bool done = Do("press PopUpLevelUp/Claim\nwait " + Seconds(std::max(0.6, profile_.reactionSeconds)));
    context_ = Context::Other;
    return done;
}

// Plays one run from the menu back to the menu and adds its sample. The waits must follow the
// screens in this order, since a press that comes too early is ignored and the next wait would
// time out.
bool PlayerBot::PlayRun() {
    const double started = game().scene().time().time;
    lastRunEnd_.clear();
    if (!WaitForNotice() || !Do("press MainMenu/Play\n" + DriveCommand())) return false;
    brellow::ViewController& views = *game().parts().viewController;
    // Each revive continues the same run, so this repeats while the bus keeps failing and offers
    // keep coming. The result is cleared first so that an old failure is not read as a new one.
    while (lastRunEnd_ == "failed" && profile_.watchVideos) {
        // The revive offer comes 2 s after the bus stands, for 5 s.
        lastRunEnd_.clear();
        const bool offered = WaitFor([&] { return PopupShown("PopUpRevive"); }, 3.0, "the revive offer");
        if (!offered) {
            // Without an offer the run is over; the result is put back so that it counts as
            // failed.
            lastRunEnd_ = "failed";
            break;
        }
        if (!Do("wait " + Seconds(profile_.reactionSeconds) + "\npress PopUpRevive/WatchVideo\n" + DriveCommand())) return false;
    }
    const bool completed = lastRunEnd_ == "complete";
    if (!WaitFor([&] { return views.CurrentScreenName() == "GameOver"; }, 12.0, "the game-over screen")) return false;
    if (!Do("wait " + Seconds(profile_.reactionSeconds))) return false;
    if (!CloseLevelUp()) return false;
    const brellow::GameParts& parts = game().parts();
    RunSample sample;
    sample.day = day_ + 1;
    sample.completed = completed;
    // Station and reward are read while the game-over screen is still up, before the button press
    // leads on to the menu.
    sample.station = completed ? parts.generateStations->stationCross : 0;
    sample.reward = parts.coinManager->RewardAmount;
    if (completed && profile_.watchVideos) {
        context_ = Context::RunsDoubled;
        // The wait outlasts the video by 0.2 s so that the doubled reward is reported while the
        // context still says so.
        if (!Do("press GameOver/DoubleIt\nwait " + Seconds(profile_.videoSeconds + 0.2))) return false;
    } else {
        context_ = Context::Runs;  // after a failed run the button reads "Home" and pays nothing
        if (!Do("press GameOver/NoThanks")) return false;
    }
    context_ = Context::Other;
    if (!WaitFor([&] { return views.CurrentScreenName() == "MainMenu"; }, 8.0, "the main menu")) return false;
    // Buttons wait 2 s after the game-over screen hides.
    if (!Do("wait 2.2")) return false;
    if (!CloseLevelUp()) return false;
    NoteLevel();

    const brellow::RoadConfig& road = *parts.roadConfig;
    // Covers everything from the press on Play to the usable menu, including revives, videos and
    // waits, not just the driving.
    sample.seconds = game().scene().time().time - started;
    sample.playMinutes = PlayMinutes();
    sample.coins = parts.coinManager->CoinAmount;
    sample.coinRate = parts.coinManager->CoinRate;
    sample.level = parts.levelManager->level;
    sample.passengersReached = parts.levelManager->passengersReached;
    sample.bus = road.busNumber;
    sample.gears = road.numberOfGears;
    sample.passengerLimit = road.passengerLimit;
    sample.passengerAlreadyTraveled = road.passengerAlreadyTraveled;
    // The game's count is cumulative, so the run's own part is the difference from the sample
    // before: 45 after 30 gives 15. It has to be worked out before this sample is added.
    sample.delivered = sample.passengersReached - (timeline_.runs.empty() ? 0 : timeline_.runs.back().passengersReached);
    timeline_.runs.push_back(sample);
    DayRecord& today = timeline_.dayRecords.back();
    today.runSeconds += sample.seconds;
    ++today.runs;
    return true;
}

bool PlayerBot::TakeArrivals() {
    // The daily reward and the offline offer come about a second after the start.
    context_ = Context::Arrival;
    if (!Do("wait 2.5")) return false;
    // Popups can follow one another, so the loop handles whichever is open, up to eight rounds.
    // The limit stops it from hanging on one that stays; what is still open then is not treated as
    // a failure here.
    for (int guard = 0; guard < 8 && AnyPopupShown(); ++guard) {
        const std::string wait = "\nwait " + Seconds(std::max(0.8, profile_.reactionSeconds));
        if (PopupShown("PopUpOfflineEarning")) {
            context_ = profile_.watchVideos ? Context::OfflineDoubled : Context::Offline;
            const std::string take = profile_.watchVideos ? "TakeDouble" : "Take";
            const std::string video = profile_.watchVideos ? "\nwait " + Seconds(profile_.videoSeconds + 0.2) : "";
            if (!Do("press PopUpOfflineEarning/" + take + video + wait)) return false;
            // A video that paid nothing leaves the offer open: take it once.
            context_ = Context::Offline;
            if (profile_.watchVideos && PopupShown("PopUpOfflineEarning") && !Do("press PopUpOfflineEarning/Take" + wait)) return false;
        } else if (PopupShown("PopUpDailyReward")) {
            if (!Do("press PopUpDailyReward/Close" + wait)) return false;
        } else if (PopupShown("PopUpLevelUp")) {
            if (!CloseLevelUp()) return false;
        } else {
            if (!Do("wait 1")) return false;  // a notice that goes by itself
        }
        // Back to the arrival context, because the daily reward may still be paid after the
        // offline offer was taken.
        context_ = Context::Arrival;
    }
    context_ = Context::Other;
    return true;
}

// Brings up the game at the session's date and time. The first call creates the runner and reads
// catalogue figures once; later calls move the clock and start the game again on the same runner.
bool PlayerBot::StartSession(int day, const SessionPlan& plan) {
    day_ = day;
    sessionStartMinute_ = plan.startMinute;
    char clock[40];
    const CalendarDate date = AddDays({setup_.firstYear, setup_.firstMonth, setup_.firstDay}, day);
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02dT%02d:%02d:00", date.year, date.month, date.day, plan.startMinute / 60,
                  plan.startMinute % 60);
    if (!runner_) {
        sim::SimOptions options;
        options.clock = clock;
        options.seed = setup_.seed;
        options.dataDirectory = setup_.dataDirectory;
        runner_ = std::make_unique<sim::SimRunner>(options, out_, err_);
        // Attached before the start so that coins granted while starting are recorded too.
        runner_->SetObserver(this);
        if (!runner_->Begin()) {
            lastError_ = err_.str();
            return false;
        }
        for (const auto& bus : game().data().driving.buses) timeline_.seatsInCatalogue += bus.figures.maxPassengerLimit;
        timeline_.busPrices = game().data().economy.shopPrices;
        const std::string ads = profile_.watchVideos ? "ads ready finish " + Seconds(profile_.videoSeconds) : "ads none";
        // Sent straight to the runner, not through Do, as a Checkpoint here would come before
        // freshGame_ is set.
        if (runner_->Play(ads) != 0) return false;
    } else if (runner_->Play(std::string("clock ") + clock + "\nstart") != 0) {
        lastError_ = "day " + std::to_string(day + 1) + ": the game did not start: " + err_.str();
        return false;
    }
    // The first frame runs the start: the rate is rebuilt and offline earnings offered.
    context_ = Context::Arrival;
    // Must be set before the first Do: its Checkpoint then takes the timer as found and does not
    // book time away as 2X seconds.
    freshGame_ = true;
    if (!Do("frames 1")) return false;
    // One frame has already run; taking its length off makes the session start at the beginning of
    // that frame.
    sessionStartTime_ = game().scene().time().time - game().scene().time().deltaTime;
    const brellow::GameParts& parts = game().parts();
    // What of the offer is offline earnings; the rest is a 2X settled for the time away.
    const auto* offline = game().scene().Find("PopUpOfflineEarning");
    const auto* popup = offline ? offline->GetComponent<brellow::PopUpOfflineEarning>() : nullptr;
    const double offered = popup ? popup->rewardValue : 0.0;
    const double earnings = std::max(0.0f, parts.coinManager->OfflineEarnings());
    // An offer of 500 with 400 of offline earnings gives 0.8. Without an offer the share is 1, and
    // the upper limit keeps the multiplier part from going negative.
    offlineShare_ = offered > 0 ? std::min(1.0, earnings / offered) : 1.0;
    return true;
}

// Plays one session from start to quit. The length is drawn before the game starts: a range of 5
// to 10 minutes and a draw of 0.5 give 7.5. A run under way is finished, so the recorded minutes
// can exceed the plan.
bool PlayerBot::PlaySession(int day, int index, const SessionPlan& plan) {
    const double minutes = plan.minMinutes + (plan.maxMinutes - plan.minMinutes) * random_.Value();
    if (!StartSession(day, plan)) return false;
    SessionRecord session;
    session.day = day + 1;
    session.index = index;
    session.startPlayMinutes = PlayMinutes();
    session.rateBefore = game().parts().coinManager->CoinRate;
    purchases_ = 0;
    if (!TakeArrivals()) return false;
    NoteLevel();
    while (SessionSeconds() < minutes * 60.0) {
        if (!Buy()) return false;
        // Buying takes game time as well, so the limit is tested again before a run is begun.
        if (SessionSeconds() >= minutes * 60.0) break;
        if (!FillBus() || !PlayRun()) return false;
        ++session.runs;
    }
    if (!Buy()) return false;  // what the last run paid for
    session.minutes = SessionSeconds() / 60.0;
    session.purchases = purchases_;
    session.rateAfter = game().parts().coinManager->CoinRate;
    timeline_.sessions.push_back(session);
    DayRecord& today = timeline_.dayRecords.back();
    today.playMinutes += session.minutes;
    // Needs the running game, so it comes before quit. Until the quit is done PlayMinutes would
    // count this session twice.
    playedBefore_ += SessionSeconds();
    return Do("quit");
}

bool PlayerBot::Play(std::string& error) {
    for (int day = 0; day < setup_.days; ++day) {
        // Added before the sessions because Record and Checkpoint write to the last day record.
        timeline_.dayRecords.push_back({});
        timeline_.dayRecords.back().day = day + 1;
        for (std::size_t i = 0; i < profile_.sessions.size(); ++i) {
            if (!PlaySession(day, static_cast<int>(i), profile_.sessions[i])) {
                error = profile_.name + ": " + lastError_;
                return false;
            }
        }
        DayRecord& today = timeline_.dayRecords.back();
        // The game has quit by now, so these are the figures of the last Checkpoint. A day without
        // sessions repeats those of the day before.
        today.coinsEnd = lastCoins_;
        today.rateEnd = lastRate_;
        today.level = lastLevel_;
    }
    timeline_.simulatedSeconds = playedBefore_;
    return true;
}

}  // namespace balance
