// The platform's views over the game in headless runs: the rewarded video's
// countdown and skip during a revive, and the leaderboard the main menu
// opens, with what reaches the game while they show.
#include "scenarios/RunSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using scenario_testing::kToMenu;
using scenario_testing::RunSession;

const std::string kFailRun = kToMenu + "press MainMenu/Play\ndrive miss\n";
// A completed first run (a new high score, reported) and the way back to the menu.
const std::string kScoredRun = kToMenu + "press MainMenu/Play\ndrive perfect\nwait 1.5\npress GameOver/NoThanks\nwait 2\n";

bool HasPopup(const nlohmann::json& dump, const char* name) {
    const auto& popups = dump["popups"];
    return std::find(popups.begin(), popups.end(), name) != popups.end();
}

/// "12,500": what the view shows for a score.
std::string Grouped(long long value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

TEST(VideoView, ARevivesVideoCountsDownAndItsSkipAfterTheDelayTakesTheDeclinePath) {
    // 8 s videos; the stand-in offers the skip after 5 s. The view shows from the frame after the click.
    RunSession session("ads ready finish 8\n" + kFailRun +
                       "wait 3\npress PopUpRevive/WatchVideo\nframes 1\n"
                       "dump\ntext VideoOverlay/Countdown\n"
                       "wait 1\ntext VideoOverlay/Countdown\n"
                       "press VideoOverlay/Skip\ndump\n"  // before the delay: not there
                       "wait 4.2\npress VideoOverlay/Skip\ndump\n"
                       "wait 1.5\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    ASSERT_EQ(session.output.size(), 6u);
    EXPECT_TRUE(session.output[0]["videoShowing"]);
    EXPECT_EQ(session.output[1]["text"], "8");
    EXPECT_EQ(session.output[2]["text"], "7");
    EXPECT_NE(session.err().find("press VideoOverlay/Skip ignored: not shown"), std::string::npos) << session.err();
    EXPECT_TRUE(session.output[3]["videoShowing"]) << "no skip before the delay";

    EXPECT_FALSE(session.output[4]["videoShowing"]) << "skipped";
    EXPECT_EQ(session.Events("ad", "RevivePlayer skipped").size(), 1u);
    EXPECT_TRUE(session.Events("ad", "RevivePlayer finished").empty());
    EXPECT_EQ(session.output[5]["screen"], "GameOver") << "a skipped revive ends the run";
    EXPECT_EQ(session.Events("behaviour", "Acceleration").size(), 1u) << "never restarted";
}

TEST(VideoView, AGameButtonUnderTheVideoTakesNoPress) {
    // The finger cannot reach the button: the press fails and says why.
    RunSession session("ads ready finish 8\n" + kToMenu + "press MainMenu/Play\ndrive perfect\nwait 1.5\n"
                       "press GameOver/DoubleIt\nwait 1\ndump\npress GameOver/NoThanks\ndump\n");
    EXPECT_EQ(session.exitCode, 1);
    EXPECT_NE(session.err().find("press GameOver/NoThanks ignored: under the video"), std::string::npos) << session.err();
    ASSERT_EQ(session.output.size(), 1u) << "the script stops at the press";
    EXPECT_TRUE(session.output.back()["videoShowing"]);
    EXPECT_TRUE(session.Events("click", "NoThanks").empty());
}

TEST(LeaderboardView, ListsTheReportedBestScoreAndClosesWithCloseOrTheBackButton) {
    struct Case {
        const char* name;
        const char* close;
    };
    const Case cases[] = {{"close button", "press LeaderboardOverlay/Close\n"}, {"back button", "key escape press\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSession session(kScoredRun + "dump\npress MainMenu/Leaderboard\nframes 1\ndump\ntext LeaderboardOverlay/Title\n"
                           "text LeaderboardOverlay/Row1/Score\ntext LeaderboardOverlay/Row1/Rank\n" + c.close +
                           "wait 1\ndump\n");
        ASSERT_EQ(session.exitCode, 0) << session.err();
        ASSERT_EQ(session.output.size(), 6u);
        const long long best = session.output[0]["highScore"];
        ASSERT_GT(best, 0);
        EXPECT_FALSE(session.output[0]["leaderboardShowing"]);
        EXPECT_TRUE(session.output[1]["leaderboardShowing"]);
        EXPECT_EQ(session.output[2]["text"], "Leaderboard");
        EXPECT_EQ(session.output[3]["text"], Grouped(best));
        EXPECT_EQ(session.output[4]["text"], "1");
        const auto& after = session.output[5];
        EXPECT_FALSE(after["leaderboardShowing"]);
        EXPECT_EQ(after["screen"], "MainMenu");
        EXPECT_FALSE(HasPopup(after, "PopUpExit")) << "the back press was the view's, not the menu's";
    }
}

TEST(LeaderboardView, TheBackButtonOpensTheExitQuestionOnlyWithoutTheView) {
    struct Case {
        const char* name;
        const char* before;
        bool exitAsked;
    };
    const Case cases[] = {{"menu alone", "", true}, {"view open", "press MainMenu/Leaderboard\nframes 1\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSession session(kToMenu + c.before + "key escape press\nwait 0.5\ndump\n");
        ASSERT_EQ(session.exitCode, 0) << session.err();
        EXPECT_EQ(HasPopup(session.output.back(), "PopUpExit"), c.exitAsked);
        EXPECT_FALSE(session.output.back()["leaderboardShowing"]);
    }
}

TEST(LeaderboardView, WithoutScoresShowsItsEmptyStateAndGameButtonsUnderItTakeNoPress) {
    // A tap anywhere goes to the view; a press on a game button under it fails, saying why.
    RunSession session(kToMenu + "press MainMenu/Leaderboard\nframes 1\ntext LeaderboardOverlay/Empty\n"
                       "tap\nwait 1\ndump\npress MainMenu/Play\n");
    EXPECT_EQ(session.exitCode, 1);
    ASSERT_EQ(session.output.size(), 2u) << session.err();
    EXPECT_EQ(session.output[0]["text"], "No scores yet");
    EXPECT_NE(session.err().find("press MainMenu/Play ignored: under the leaderboard"), std::string::npos) << session.err();
    const auto& after = session.output.back();
    EXPECT_TRUE(after["leaderboardShowing"]);
    EXPECT_EQ(after["screen"], "MainMenu");
    EXPECT_TRUE(session.Events("click", "Play").empty());
    EXPECT_TRUE(session.Events("analytics", "Game Starts").empty());
}

}  // namespace
