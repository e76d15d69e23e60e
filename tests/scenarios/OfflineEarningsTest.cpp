// The offline-earnings popup as a returning player meets it: the double by
// video pays twice (a skipped or failed video the single offer) and closes
// the popup; its double button wakes up in the frame a video becomes ready;
// and an offer already made survives a later share that rounds to nothing.
#include "scenarios/RunSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;
using scenario_testing::RunSession;

// 30 coins an hour and five hours away (four are paid): 120 coins offered 1 s after the start.
const std::string kAway = "wait 1.2\nquit\nstore set PassengerAtThisStation0 int 30\nclock +5h\nstart\n";

TEST(OfflineDouble, AVideoPaysTwiceTheOfferASkippedOrFailedOneTheOfferAndThePopupCloses) {
    struct Case {
        const char* outcome;
        double paid;
    };
    for (const Case& c : {Case{"finish", 240}, Case{"skip", 120}, Case{"fail", 120}}) {
        SCOPED_TRACE(c.outcome);
        RunSession session(kAway + "ads ready " + c.outcome + "\nwait 2.1\ndump\n"
                           "press PopUpOfflineEarning/TakeDouble\nwait 1\ndump\n");
        ASSERT_EQ(session.exitCode, 0) << session.err();
        ASSERT_EQ(session.output.size(), 2u);
        EXPECT_EQ(session.output[0]["popups"], json::array({"PopUpOfflineEarning"}));
        EXPECT_DOUBLE_EQ(session.output[1]["coins"].get<double>() - session.output[0]["coins"].get<double>(), c.paid);
        EXPECT_TRUE(session.output[1]["popups"].empty()) << "the popup closes";
    }
}

TEST(OfflineDouble, TheDoubleButtonWakesUpInTheFrameAVideoBecomesReady) {
    RunSession session(kAway + "ads none\nwait 2.1\npress PopUpOfflineEarning/TakeDouble\ndump\n"
                       "ads ready finish\nframes 1\npress PopUpOfflineEarning/TakeDouble\nwait 1\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    ASSERT_EQ(session.output.size(), 2u);
    EXPECT_NE(session.err().find("line 8: press PopUpOfflineEarning/TakeDouble ignored: not interactable"), std::string::npos)
        << session.err();
    EXPECT_EQ(session.err().find("line 11:"), std::string::npos) << session.err();
    EXPECT_DOUBLE_EQ(session.output[1]["coins"].get<double>() - session.output[0]["coins"].get<double>(), 240);
    EXPECT_EQ(session.Events("ad", "OfflineEarningDoubleCoins finished").size(), 1u);
}

TEST(OfflineOffer, AShareThatRoundsToNothingLeavesTheOfferShownAndPaid) {
    // A coin an hour; on the second day the daily reward starts a 30-minute
    // double income, and the player leaves a second later. Five hours on, the
    // offline earnings offer 4 coins and the double income's extra share is 0.
    RunSession session("ads none\nwait 2.5\npress PopUpDailyReward/Close\nwait 1\nquit\n"
                       "store set PassengerAtThisStation0 int 1\nclock +1d\nstart\nwait 2.5\nquit\n"
                       "clock +5h\nstart\nwait 2.5\ndump\npress PopUpOfflineEarning/Take\nwait 1\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    ASSERT_EQ(session.output.size(), 2u);
    EXPECT_EQ(session.output[0]["popups"], json::array({"PopUpOfflineEarning"}));
    EXPECT_DOUBLE_EQ(session.output[1]["coins"].get<double>() - session.output[0]["coins"].get<double>(), 4);
}

}  // namespace
