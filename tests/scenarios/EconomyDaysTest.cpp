// The economy over days, played through brellow-sim with the wall clock:
// the first-start gift and the seven-step daily cycle with its window,
// a missed day, a reward falling due while the game is open past midnight,
// offline earnings (the four-hour cap, a clock set back) and the timed
// multiplier across pause, resume, quit and start.
#include "scenarios/SimHarness.h"

#include "game/economy/EconomyData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

using nlohmann::json;
using scenario_testing::RunSim;
using scenario_testing::SimResult;
using scenario_testing::TempDir;

std::vector<json> Where(const SimResult& result, const char* field) {
    std::vector<json> lines;
    for (const json& line : result.lines) {
        if (line.contains(field)) lines.push_back(line);
    }
    return lines;
}

// The coins handed out through the purse, as the trace recorded them.
std::vector<double> Grants(const std::string& tracePath) {
    std::vector<double> grants;
    std::ifstream trace(tracePath);
    for (std::string line; std::getline(trace, line);) {
        const json event = json::parse(line);
        if (event["kind"] == "coins" && event["name"] == "grant") grants.push_back(event["value"]);
    }
    return grants;
}

// One start of the game on a new day and what it granted; `closed` runs while the game is closed.
std::string NextDay(const std::string& closed = "") {
    return "quit\n" + closed + "clock +1d\nstart\nwait 1.5\ntext PopUpDailyReward/ShortText\ntext PopUpDailyReward/LongText\ndump\n";
}
const char* kFirstDay = "wait 1.5\ntext PopUpDailyReward/ShortText\ntext PopUpDailyReward/LongText\ndump\n";
constexpr int kRate = 1200;  // 1,200 passengers at the first station (1 coin an hour each)

struct Step {
    const char* shortText;
    std::string longText;
    int next;
    double coins;  // granted at once; 0 for a multiplier
};

// The reward table: odd steps pay hours of income, even ones a double income, 8 the first-start gift.
// The amounts are the shipped data's (assets/data/economy.json).
const brellow::DailyRewardAmounts& Shipped() {
    static const brellow::DailyRewardAmounts amounts = [] {
        brellow::data::DataErrors errors;
        const brellow::data::DataFile file(BRELLOW_ASSET_DIR "/data", "economy.json", errors);
        return brellow::LoadEconomyData(file.root()).dailyAmounts;
    }();
    return amounts;
}

int MinutesOf(int number) { return Shipped().multiplierMinutes[static_cast<std::size_t>(number / 2 - 1)]; }

Step StepOf(int number, double rate) {
    if (number == 8) {
        return {"Coin  Reward", std::to_string(Shipped().firstStartCoins) + "  Free  Coins", 2,
                static_cast<double>(Shipped().firstStartCoins)};
    }
    if (number % 2 == 0) {
        return {"Multiplier  Reward", "2X Multiplier for " + std::to_string(MinutesOf(number)) + " Minutes", number + 1, 0};
    }
    const double coins = rate * Shipped().coinHours[static_cast<std::size_t>(number / 2)];
    return {"Coin  Reward", std::to_string(static_cast<long long>(coins)) + "  Coins", number == 7 ? 1 : number + 1, coins};
}

TEST(EconomyDays, ARewardPerCalendarDayThroughTheCycleAndTheWindowRestart) {
    TempDir dir;
    sim::SimOptions options;
    options.tracePath = dir.File("trace.jsonl");
    std::string script = kFirstDay;
    for (int day = 1; day <= 9; ++day) {
        script += NextDay(day == 1 ? "store set PassengerAtThisStation0 int " + std::to_string(kRate) + "\n" : "");
        if (day == 7) script += "quit\nstart\nwait 1.5\ndump\n";  // a second start on the restart day
    }
    const SimResult result = RunSim(script, options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto texts = Where(result, "path");
    const auto dumps = Where(result, "screen");
    ASSERT_EQ(texts.size(), 20u);
    ASSERT_EQ(dumps.size(), 11u);

    // Day 0 the gift; days 1-6 steps 2-7; on day 7 (at noon, 7.5 days after the
    // window began at midnight) the window has passed: step 1 and a new window; then 2, 3.
    const int due[10] = {8, 2, 3, 4, 5, 6, 7, 1, 2, 3};
    std::vector<double> coinGrants;
    for (int day = 0; day <= 9; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        const Step step = StepOf(due[day], day == 0 ? 0 : kRate);
        EXPECT_EQ(texts[2 * day]["text"], step.shortText);
        EXPECT_EQ(texts[2 * day + 1]["text"], step.longText);
        const json& dump = dumps[day <= 7 ? day : day + 1];
        EXPECT_EQ(dump["rewardNumber"], step.next);
        // Shown, or next in line behind the offline earnings that opened with it.
        const std::string announced = dump["popups"].dump() + dump["popupsWaiting"].dump();
        EXPECT_NE(announced.find("PopUpDailyReward"), std::string::npos);
        if (step.coins > 0) coinGrants.push_back(step.coins);
        if (step.coins == 0) {
            // Granted 1 s after the start; its first step takes one second off at once.
            const int minutes = std::stoi(step.longText.substr(std::string("2X Multiplier for ").size()));
            EXPECT_DOUBLE_EQ(dump["multiplierTimer"].get<double>(), minutes * 60.0 - 1.0);
        }
    }
    // The restart day counts as rewarded: its second start grants nothing.
    EXPECT_EQ(dumps[8]["rewardNumber"], 2);
    EXPECT_EQ((dumps[8]["popups"].dump() + dumps[8]["popupsWaiting"].dump()).find("PopUpDailyReward"), std::string::npos);
    EXPECT_NE(dumps[7]["rewardDate"], dumps[6]["rewardDate"]);
    EXPECT_EQ(dumps[7]["rewardDate"], dumps[7]["lastLoginDay"]);
    // The offline earnings of each day wait in their popup, untaken: the only
    // coins paid out are the coin steps.
    EXPECT_EQ(Grants(options.tracePath), coinGrants);
}

TEST(EconomyDays, MissedDaysDoNotResetTheCycle) {
    // Steps 8, 2 and 3 on three days in a row, then three days away inside the window.
    const SimResult result = RunSim(std::string(kFirstDay) + NextDay() + NextDay() +
                                    "quit\nclock +3d\nstart\nwait 1.5\ntext PopUpDailyReward/LongText\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto texts = Where(result, "path");
    const auto dumps = Where(result, "screen");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[2]["rewardNumber"], 4);
    EXPECT_EQ(texts.back()["text"], StepOf(4, 0).longText);
    EXPECT_EQ(dumps[3]["rewardNumber"], 5);
    EXPECT_EQ(dumps[3]["rewardDate"], dumps[0]["rewardDate"]);
}

TEST(EconomyDays, ARewardFallsDueWhileTheGameIsOpenPastMidnight) {
    sim::SimOptions options;
    options.clock = "2026-01-01T23:59:00";
    const SimResult result = RunSim(
        "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\n"
        "press MainMenu/DailyReward\nwait 0.5\ntext PopUpDailyReward/Timer\ndump\n"
        "press PopUpDailyReward/Close\nwait 0.5\nclock +2m\n"
        "press MainMenu/DailyReward\nwait 1.5\ntext PopUpDailyReward/ShortText\ntext PopUpDailyReward/LongText\ndump\n",
        options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto texts = Where(result, "path");
    const auto dumps = Where(result, "screen");
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_EQ(dumps.size(), 2u);
    // Before midnight the popup counts down to it: the wall clock reads 23:59 and the game's seconds.
    const int second = static_cast<int>(std::floor(dumps[0]["time"].get<double>()));
    char countdown[32];
    std::snprintf(countdown, sizeof countdown, "00 : 00 : %02d", 59 - second);
    EXPECT_EQ(texts[0]["text"], countdown);
    EXPECT_EQ(dumps[0]["rewardNumber"], 2);
    // After midnight opening it examines the day again and grants step 2.
    EXPECT_EQ(texts[1]["text"], "Multiplier  Reward");
    EXPECT_EQ(texts[2]["text"], StepOf(2, 0).longText);
    EXPECT_EQ(dumps[1]["rewardNumber"], 3);
    EXPECT_GT(dumps[1]["multiplierTimer"].get<double>(), MinutesOf(2) * 60.0 - 10.0);
}

TEST(EconomyDays, OfflineEarningsAreCappedAtFourHoursAndAClockSetBackPaysAndLosesNothing) {
    TempDir dir;
    sim::SimOptions options;
    options.tracePath = dir.File("trace.jsonl");
    const std::string takeOffer = "start\nwait 2.5\ntext PopUpOfflineEarning/Text\npress PopUpOfflineEarning/Take\ndump\n";
    const SimResult result = RunSim(
        "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\nquit\n"
        "store set PassengerAtThisStation0 int " + std::to_string(kRate) + "\n" +
            "clock +5h\n" + takeOffer + "quit\nclock +30m\n" + takeOffer +
            "quit\nstore get AmountOfCoins string\nclock -2h\nstart\nwait 3\ndump\n",
        options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto texts = Where(result, "path");
    const auto dumps = Where(result, "screen");
    const auto saved = Where(result, "key");
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(dumps.size(), 3u);
    // Five hours away pay four: 1,200 an hour x 4 = 4,800; half an hour 600.
    const double capped = kRate / 60.0 * 240, halfHour = kRate / 60.0 * 30;
    EXPECT_EQ(texts[0]["text"], "You've  earned\n4.8K  coins\nwhile  offline");
    EXPECT_EQ(texts[1]["text"], "You've  earned\n600  coins\nwhile  offline");
    EXPECT_EQ(Grants(options.tracePath), (std::vector<double>{100, capped, halfHour}));
    // Two hours back: no offer, and the purse is as saved plus the one coin
    // of income due 1 s after the start (1,200 an hour: a coin every 3 s).
    EXPECT_EQ(dumps[2]["popups"].dump().find("PopUpOfflineEarning"), std::string::npos);
    EXPECT_EQ(dumps[2]["coins"].get<double>(), std::stod(saved[0]["value"].get<std::string>()) + 1);
}

TEST(EconomyDays, IdleIncomeIsSavedEveryTenSecondsAndAnUntakenOfferOutlivesAQuit) {
    constexpr int kFastRate = 7200;  // 2 coins a second
    std::string script = "wait 2.5\npress PopUpDailyReward/Close\nquit\nstore set PassengerAtThisStation0 int " +
                         std::to_string(kFastRate) + "\nstart\n";
    for (int i = 0; i < 12; ++i) script += "wait 2.5\nstore get AmountOfCoins string\ndump\n";
    // Five hours away, the offer left on screen, the game closed, back 30 minutes later.
    script += "quit\nclock +5h\nstart\nwait 1.5\ntext PopUpOfflineEarning/Text\nquit\nclock +30m\nstart\nwait 1.5\n"
              "text PopUpOfflineEarning/Text\n";
    const SimResult result = RunSim(script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto saved = Where(result, "key");
    const auto dumps = Where(result, "screen");
    ASSERT_EQ(saved.size(), 12u);
    ASSERT_EQ(dumps.size(), 12u);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        const double onDisk = std::stod(saved[i]["value"].get<std::string>());
        const double inPlay = dumps[i]["coins"];
        EXPECT_LE(onDisk, inPlay);
        EXPECT_LE(inPlay - onDisk, kFastRate / 3600.0 * 10);
    }
    EXPECT_GT(dumps.back()["coins"].get<double>(), dumps.front()["coins"].get<double>());
    // The untaken four hours are still offered; the half hour away does not go past the cap.
    const auto texts = Where(result, "path");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]["text"], "You've  earned\n28.8K  coins\nwhile  offline");
    EXPECT_EQ(texts[1]["text"], texts[0]["text"]);
}

TEST(EconomyDays, TheMultiplierSettlesItsTimeAwayAfterAResumeAndAfterAColdStart) {
    constexpr int kFastRate = 7200;  // 2 coins a second, and 2 more while the multiplier runs
    TempDir dir;
    sim::SimOptions options;
    options.tracePath = dir.File("trace.jsonl");
    const SimResult result = RunSim(
        "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\nquit\n"
        "store set PassengerAtThisStation0 int " + std::to_string(kFastRate) + "\nclock +1d\nstart\n" +
            "wait 10\ndump\npause\nclock +1m\nresume\nframes 1\ndump\n"
            "quit\nstore get TimerRemain int\nclock +20m\nstart\nwait 0.5\ntext PopUpOfflineEarning/Text\ndump\n",
        options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto dumps = Where(result, "screen");
    const auto saved = Where(result, "key");
    const auto texts = Where(result, "path");
    ASSERT_EQ(dumps.size(), 3u);
    // The multiplier started at the frame that ended the reward's 1 s wait (frame 61).
    const double started = 61.0 / 60.0;
    const double beforePause = dumps[0]["multiplierTimer"];
    // The first step ran at once, then one a second.
    EXPECT_DOUBLE_EQ(beforePause, MinutesOf(2) * 60.0 - 1 - std::floor(dumps[0]["time"].get<double>() - started));
    // The resume settles from the multiplier's start: the played seconds and the minute away.
    const double away = dumps[0]["time"].get<double>() - started + 60.0;
    // The resumed step then runs at once.
    const double afterResume = beforePause - away - 1;
    EXPECT_NEAR(dumps[1]["multiplierTimer"].get<double>(), afterResume, 1e-6);
    const std::vector<double> grants = Grants(options.tracePath);
    ASSERT_EQ(grants.size(), 2u);
    EXPECT_EQ(grants[1], std::trunc(away * kFastRate / 3600.0));
    // Quitting saves the whole seconds left; the cold start 20 minutes later
    // settles again from the start moment and offers the extra with the offline earnings.
    const int remain = saved[0]["value"];
    EXPECT_EQ(remain, static_cast<int>(dumps[1]["multiplierTimer"].get<double>()));
    // Quit one frame after the resume, 20 minutes closed, settled in the first frame; then a step at once.
    const double sinceStart = dumps[1]["time"].get<double>() - started + 60.0 + 20 * 60.0 + 1.0 / 60;
    EXPECT_NEAR(dumps[2]["multiplierTimer"].get<double>(), remain - sinceStart - 1, 1e-6);
    EXPECT_NE(texts[0]["text"].get<std::string>().find("coins\nwhile  offline"), std::string::npos);
}

}  // namespace

namespace {

// Sets TZ for one test (POSIX zone texts need no zone database).
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        Set(zone);
    }
    ~TimeZone() { saved_.empty() ? (unsetenv("TZ"), tzset()) : Set(saved_.c_str()); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::string saved_;
};

}  // namespace

TEST(EconomyDays, AClockSetBackAYearAndThenRightAgainPaysOnlyTheTimeThatPassed) {
    TempDir dir;
    sim::SimOptions options;
    options.storePath = dir.File("store.db");
    options.clock = "2026-06-01T12:00:00";
    const SimResult result = RunSim(
        "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\nquit\n"
        "store set PassengerAtThisStation0 int " + std::to_string(kRate) + "\n" +
            // A year back for one start, then the right time an hour after the real session.
            "clock -365d\nstart\nwait 2.5\nquit\nclock +365d\nclock +1h\nstart\nwait 2.5\ntext PopUpOfflineEarning/Text\n",
        options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto texts = Where(result, "path");
    ASSERT_EQ(texts.size(), 1u);
    // One hour of 1,200 an hour, not the four-hour cap of a year "away".
    EXPECT_EQ(texts[0]["text"], "You've  earned\n1.2K  coins\nwhile  offline");
}

TEST(EconomyDays, ATimeZoneJumpOfMoreThanTwelveHoursGivesNoSecondRewardOnTheSameDate) {
    TempDir dir;
    sim::SimOptions options;
    options.storePath = dir.File("store.db");
    // The first-start gift in Tokyo at 23:30 on 2 March.
    TimeZone zone("JST-9");
    options.clock = "2026-03-02T23:30:00";
    ASSERT_EQ(RunSim("wait 2\ndump\nquit\n", options).exitCode, 0);
    // Ten minutes later in Honolulu (19 h behind): 04:42 on 2 March there, the same date.
    TimeZone::Set("HST10");
    options.clock = "2026-03-02T04:42:00";
    const SimResult sameDate = RunSim("wait 2\ndump\nquit\n", options);
    ASSERT_EQ(sameDate.exitCode, 0) << sameDate.err;
    EXPECT_EQ(sameDate.lines[0]["rewardNumber"], 2) << "a second reward on 2 March";
    // The next date there gives the next reward.
    options.clock = "2026-03-03T00:00:05";
    const SimResult nextDate = RunSim("wait 2\ndump\n", options);
    ASSERT_EQ(nextDate.exitCode, 0) << nextDate.err;
    EXPECT_EQ(nextDate.lines[0]["rewardNumber"], 3);
}
