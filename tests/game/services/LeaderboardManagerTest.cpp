/*
 * Checks what the manager logs and what reaches a LocalLeaderboard when a score is reported or the
 * board is shown, with sign-in set to succeed or fail. The fixture puts one manager into a scene
 * and hands it the board; the tests then call the manager's static functions and read the outcome
 * from the board and from a LogCapture. Whether the capture is created before or after the fixture
 * decides if start-up lines belong to the expected log.
 */
#include "game/services/LeaderboardManager.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brellow::LeaderboardManager;
using engine::LogLevel;
using testing_support::LogCapture;

struct LeaderboardFixture {
    explicit LeaderboardFixture(bool signInSucceeds) {
        board.SetSignInSucceeds(signInSucceeds);
        LeaderboardManager::leaderboard = "best_distance";
        engine::Scene::BuildScope scope(scene);
        scene.CreateObject("Leaderboard").AddComponent<LeaderboardManager>().service = &board;
    }

    // Quitting destroys the manager, as the app's teardown does.
    ~LeaderboardFixture() { scene.Quit(); }

    // Declared before the scene so that it is destroyed after it: the manager in the scene holds a
    // pointer to this board.
    platform::LocalLeaderboard board{nullptr};
    engine::Scene scene;
};

std::vector<std::string> Texts(const LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& line : log.lines) texts.push_back(line.text);
    return texts;
}

TEST(LeaderboardManagerTest, ANewHighScoreReachesTheLeaderboardOnlyWhenSignedIn) {
    struct Case {
        bool signIn;
        std::vector<std::string> log;
        std::size_t scoresKept;
    };
    const Case cases[] = {
        {true, {"Authentication successful", "Reported score successfully"}, 1},
        {false, {"Authentication failed"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signIn);
        LogCapture log;
        LeaderboardFixture f(c.signIn);
        f.scene.RunFrame(1.0 / 60.0);
        EXPECT_TRUE(f.board.active());
        LeaderboardManager::ReportScore(420);
        EXPECT_EQ(Texts(log), c.log);
        EXPECT_EQ(f.board.Scores("best_distance").size(), c.scoresKept);
    }
}

TEST(LeaderboardManagerTest, ShowingTheLeaderboardOpensItsViewAndLogsAnError) {
    LeaderboardFixture f(true);
    LogCapture log;
    LeaderboardManager::ShowLeaderboard();
    EXPECT_EQ(f.board.viewsShown(), 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "LeaderBoard Show");
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
}

TEST(LeaderboardManagerTest, WithoutAManagerTheStaticOperationsDoNothing) {
    { LeaderboardFixture gone(true); }
    // Created after the block above has ended, so lines logged while the manager was built or torn
    // down are not counted.
    LogCapture log;
    LeaderboardManager::ReportScore(1);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
