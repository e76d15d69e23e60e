// Saved values that pass the tamper check but lie outside what the game can
// use (a forged check): each is read clamped, with one warning naming it, and
// nothing overflows or pays the player.
#include "platform/support/LogCapture.h"
#include "scenarios/SimHarness.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using scenario_testing::RunSim;

// Counts the log lines that contain the word, not its occurrences: a line that holds it twice
// still adds one.
int Mentions(const testing_support::LogCapture& log, const std::string& word) {
    int n = 0;
    for (const auto& line : log.lines) n += line.text.find(word) != std::string::npos ? 1 : 0;
    return n;
}

// Runs 36 scripts, twelve keys with three values each. The value goes in while the game is closed,
// so its save on quit cannot replace it. The second quit and start are there for the count of
// warnings: once the clamped value has been written back, loading it again must stay silent.
TEST(SavedRanges, ValuesOutsideTheirRangeAreClampedWithOneWarningEach) {
    const char* keys[] = {"transmissionUpgrade0", "upgradedPassengerLimit0", "PassengerTraveled0", "ItemNumber3",
                          "SelectedItem",         "BusNumber",               "Passenger",          "PassengerAtThisStation0",
                          "PassengerAtThisStation12", "HighScore",           "RewardNumber",       "TimerRemain"};
    // The two extremes provoke overflow in sums and products; -3 is harmless to arithmetic but
    // still meaningless as a count or an index.
    for (const int value : {INT_MAX, INT_MIN, -3}) {
        for (const char* key : keys) {
            SCOPED_TRACE(std::string(key) + " = " + std::to_string(value));
            testing_support::LogCapture log;
            const auto result = RunSim("wait 2.5\nquit\nstore set " + std::string(key) + " int " + std::to_string(value) +
                                       "\nstart\nwait 2.5\ndump\nstore get " + key + " int\nquit\nstart\nframes 1\n");
            ASSERT_EQ(result.exitCode, 0) << result.err;
            // The quotes belong to the search: without the closing one, "Passenger" would also
            // match a warning about "PassengerTraveled0".
            EXPECT_EQ(Mentions(log, "saved \"" + std::string(key) + "\""), 1);
            const auto& dump = result.lines.at(0);
            EXPECT_GE(dump["coins"].get<double>(), 0);
            EXPECT_GE(dump["level"].get<int>(), 1);
            EXPECT_GE(dump["passengersReached"].get<int>(), 0);
            EXPECT_GE(dump["priceOfPassenger"].get<double>(), 0);
            EXPECT_LE(dump["numberOfGears"].get<int>(), 12);
            EXPECT_GE(dump["numberOfGears"].get<int>(), 2);
            EXPECT_GE(dump["selectedBus"].get<int>(), 0);
            // Usable bus indexes are 0 to 9, so the upper bound is exclusive here, while the 12
            // gears above are inclusive.
            EXPECT_LT(dump["selectedBus"].get<int>(), 10);
            EXPECT_GE(dump["multiplierTimer"].get<double>(), 0);
            const int stored = result.lines.at(1)["value"];
            EXPECT_NE(stored, value) << "written back clamped";
        }
    }
}

// The outputs are the price text, the dump before the press and the dump after it. Both the sign
// of the price and the direction the coins move are checked, as a price below zero would add coins
// when paid.
TEST(SavedRanges, ANegativeUpgradeStepNeitherShowsANegativePriceNorPaysWhenPressed) {
    const auto result = RunSim(
        "wait 2.5\npress PopUpDailyReward/Close\nquit\nstore set transmissionUpgrade0 int -3\n"
        "store set AmountOfCoins string 1000\nstart\nwait 2.5\ntext MainMenu/TransmissionPrice\ndump\n"
        "press MainMenu/TransmissionUpgrade\nwait 0.5\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.lines.at(0)["text"].get<std::string>().find('-'), std::string::npos) << result.lines.at(0);
    const double before = result.lines.at(1)["coins"], after = result.lines.at(2)["coins"];
    EXPECT_LT(after, before) << "the upgrade cost coins";
    // One press buys exactly one gear, counted from the clamped step.
    EXPECT_EQ(result.lines.at(2)["numberOfGears"].get<int>(), result.lines.at(1)["numberOfGears"].get<int>() + 1);
}

}  // namespace
