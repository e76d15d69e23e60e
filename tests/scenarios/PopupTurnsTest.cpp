// Popups that open together take turns, checked as a finger sees them: each
// is drawn on its own, its buttons answer, and when the last one has closed
// the menu answers again. The day-2 start (offline earnings with the daily
// reward) locked the menu behind an empty backdrop.
#include "scenarios/RunSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using nlohmann::json;
using scenario_testing::RunSession;

// A first day with an income of 3,000 coins an hour, left at noon.
const std::string kFirstDay =
    "ads none\nstore set PassengerAtThisStation0 int 3000\nwait 2.5\npress PopUpDailyReward/Close\nwait 1\nquit\n";

bool Lists(const json& list, const char* name) { return std::find(list.begin(), list.end(), name) != list.end(); }

TEST(PopupTurns, TheOfflineEarningsAndTheDailyRewardOfANewDayShowOneAfterTheOther) {
    RunSession session(kFirstDay + "clock +1d\nstart\nwait 2.5\ndump\n"
                       "press PopUpOfflineEarning/Take\nwait 1\ndump\n"
                       "press PopUpDailyReward/Close\nwait 1\ndump\n"
                       "press MainMenu/Settings\nwait 1\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    ASSERT_EQ(session.output.size(), 4u);
    const json& both = session.output[0];
    EXPECT_EQ(both["popups"], json::array({"PopUpOfflineEarning"}));
    EXPECT_EQ(both["popupsDrawn"]["PopUpOfflineEarning"], true);
    EXPECT_EQ(both["popupsWaiting"], json::array({"PopUpDailyReward"}));
    const json& daily = session.output[1];
    EXPECT_EQ(daily["popups"], json::array({"PopUpDailyReward"}));
    EXPECT_EQ(daily["popupsDrawn"]["PopUpDailyReward"], true);
    EXPECT_GT(daily["coins"].get<double>(), both["coins"].get<double>()) << "the earnings were paid";
    EXPECT_TRUE(session.output[2]["popups"].empty());
    EXPECT_TRUE(session.output[2]["popupsWaiting"].empty());
    EXPECT_TRUE(Lists(session.output[3]["popups"], "PopUpSetting")) << "the menu answers again";
}

TEST(PopupTurns, TheOfflineEarningsWaitBehindTheExitQuestionAskedBeforeThem) {
    // The same day an hour later: the offline earnings alone come, 1 s after the
    // start; the back button asks to quit before that (the menu's buttons are still locked).
    RunSession session(kFirstDay + "clock +1h\nstart\nwait 0.5\nkey escape press\nwait 2\ndump\n"
                       "press PopUpExit/No\nwait 1\ndump\npress PopUpOfflineEarning/Take\nwait 1\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    ASSERT_EQ(session.output.size(), 3u);
    EXPECT_EQ(session.output[0]["popups"], json::array({"PopUpExit"}));
    EXPECT_EQ(session.output[0]["popupsWaiting"], json::array({"PopUpOfflineEarning"}));
    EXPECT_EQ(session.output[1]["popups"], json::array({"PopUpOfflineEarning"}));
    EXPECT_EQ(session.output[1]["popupsDrawn"]["PopUpOfflineEarning"], true);
    EXPECT_TRUE(session.output[2]["popups"].empty());
}

TEST(PopupTurns, TheLevelUpAtARunsEndIsDrawnOverTheGameOverAndItsClaimAnswers) {
    // One short of level 10: the first delivery (its free passenger at least) reaches it.
    RunSession session("store set PassengerAtThisStation0 int 5119\n" + scenario_testing::kToMenu +
                       "hold MainMenu/AddPassenger 1\npress MainMenu/Play\ndrive perfect\nwait 1.5\ndump\n"
                       "press PopUpLevelUp/Claim\nwait 1\ndump\npress GameOver/NoThanks\nwait 3\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    ASSERT_EQ(session.output.size(), 3u);
    EXPECT_EQ(session.output[0]["screen"], "GameOver");
    EXPECT_EQ(session.output[0]["popupsDrawn"]["PopUpLevelUp"], true);
    EXPECT_TRUE(session.output[1]["popups"].empty());
    EXPECT_EQ(session.output[2]["screen"], "MainMenu");
}

}  // namespace
