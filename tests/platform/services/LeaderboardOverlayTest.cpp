/*
 * Runs the leaderboard view over a small game and checks both the texts on screen and the input
 * the game still receives. Scores go into a local board, opening the board marks it as showing,
 * and the tests run a frame before they read the view, which follows the board from frame to
 * frame. While the view is up it keeps presses and the back button from the game. With a global
 * board attached, the same rows show the world's scores once these are loaded, and the player's
 * own until then.
 */
#include "platform/services/LeaderboardOverlay.h"

#include "platform/support/OverlayRig.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using overlay_testing::kOffButtons;

constexpr const char* kBoard = "best";

/// The local leaderboard (signed in, in memory) and its view over a game.
struct BoardRig : overlay_testing::Rig {
    // Has to come before the overlay, whose initializer takes this board along with the scene from
    // the base class.
    platform::LocalLeaderboard board{nullptr};
    platform::LeaderboardOverlay& overlay = platform::LeaderboardOverlay::AddTo(scene, board);

    BoardRig() {
        board.Authenticate(nullptr);
    }
    void Report(std::string_view id, const std::vector<std::int64_t>& scores) {
        for (const std::int64_t score : scores) board.ReportScore(score, id, nullptr);
    }
    /// The scores the rows show, top down.
    [[nodiscard]] std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 1; i <= platform::LeaderboardOverlay::kRows; ++i) {
            const std::string row = "LeaderboardOverlay/Row" + std::to_string(i);
            // Hidden rows are left out, so two scores give a list of two and not one padded to the
            // full number of rows.
            if (Shown(row)) rows.push_back(TextOf(row + "/Score"));
        }
        return rows;
    }
};

TEST(LeaderboardOverlay, ListsTheTenBestScoresOfTheOpenedLeaderboardBestFirstWithGroupedDigits) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // The smallest value has no positive counterpart in 64 bits, so the digits cannot be grouped
    // by simply negating it first.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::vector<std::int64_t> reported;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"reported in any order", {300, 12500, 1200}, {"12,500", "1,200", "300"}},
        {"group boundaries", {999, 1000, 0, 1234567, 100000}, {"1,234,567", "100,000", "1,000", "999", "0"}},
        {"each report once", {500, 500}, {"500", "500"}},
        {"ten at most", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}},
        {"extremes", {kMin, -1234, kMax}, {"9,223,372,036,854,775,807", "-1,234", "-9,223,372,036,854,775,808"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so that no scores carry over from the one before.
        BoardRig rig;
        rig.Report(kBoard, c.reported);
        // If boards were mixed up, this score would head the list of the first case, where the
        // best is 12,500.
        rig.Report("other", {99999});
        rig.board.ShowLeaderboard(kBoard);
        rig.Frame();
        EXPECT_TRUE(rig.overlay.showing());
        EXPECT_EQ(rig.Rows(), c.rows);
        EXPECT_EQ(rig.TextOf("LeaderboardOverlay/Row1/Rank"), "1");
        EXPECT_FALSE(rig.Shown("LeaderboardOverlay/Empty"));
    }
}

TEST(LeaderboardOverlay, WithoutScoresOnTheOpenedLeaderboardShowsItsEmptyState) {
    BoardRig rig;
    // A score exists, but on another board: the empty state depends on the opened board alone.
    rig.Report("other", {10});
    rig.board.ShowLeaderboard(kBoard);
    rig.Frame();
    EXPECT_EQ(rig.TextOf("LeaderboardOverlay/Title"), "Leaderboard");
    EXPECT_TRUE(rig.Shown("LeaderboardOverlay/Empty"));
    EXPECT_EQ(rig.TextOf("LeaderboardOverlay/Empty"), "No scores yet");
    EXPECT_TRUE(rig.Rows().empty());
}

TEST(LeaderboardOverlay, CloseOrTheBackButtonClosesItAndTheGameSeesNeither) {
    struct Case {
        const char* name;
        bool pressClose;
        bool pressElsewhere;
        bool back;
        bool closes;
    };
    const Case cases[] = {
        {"close button", true, false, false, true},
        {"back button", false, false, true, true},
        {"a press beside the button", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardRig rig;
        rig.board.ShowLeaderboard(kBoard);
        rig.Frame();
        const engine::Vec2 close = rig.CentreOf("LeaderboardOverlay/Close");
        // Stays empty for the back button case, which sends no press at all.
        std::optional<engine::Vec2> press;
        if (c.pressClose) press = close;
        if (c.pressElsewhere) press = kOffButtons;
        rig.Frame(press, c.back);
        EXPECT_EQ(rig.board.showing(), !c.closes);
        EXPECT_EQ(rig.overlay.showing(), !c.closes);
        // Holds for all three cases: even a press that hits nothing in the view is kept from the
        // game, and so is the press or back that closes it.
        EXPECT_EQ(rig.game.presses, 0);
        EXPECT_EQ(rig.game.backPresses, 0);
        EXPECT_EQ(rig.game.backHeldFrames, 0);

        // The case that left the view open closes it here, so each case goes on with a closed view
        // and a game that has seen no input yet.
        if (!c.closes) rig.Frame(close);
        ASSERT_FALSE(rig.board.showing());
        rig.Frame(kOffButtons, true);
        EXPECT_EQ(rig.game.presses, 1) << "once closed, presses are the game's";
        EXPECT_EQ(rig.game.backPresses, 1);
    }
}

TEST(LeaderboardOverlay, APressInTheFrameItOpensIsTheGames) {
    BoardRig rig;
    // Read before the view opens, so the press below lands exactly where the close button is about
    // to appear.
    const engine::Vec2 close = rig.CentreOf("LeaderboardOverlay/Close");
    rig.board.ShowLeaderboard(kBoard);
    rig.Frame(close, true);
    EXPECT_TRUE(rig.board.showing()) << "the view was not on screen yet";
    EXPECT_EQ(rig.game.presses, 1);
    EXPECT_EQ(rig.game.backPresses, 1);
}

TEST(LeaderboardOverlay, EachOpeningShowsTheScoresOfThatMoment) {
    BoardRig rig;
    rig.Report(kBoard, {100});
    rig.board.ShowLeaderboard(kBoard);
    rig.Frame();
    rig.board.Close();
    // Closing changes the board; the overlay is checked after a frame, when it has caught up.
    rig.Frame();
    EXPECT_FALSE(rig.overlay.showing());
    // Reported while the view is closed. The next opening must show it above the older 100, not
    // repeat the rows of the first opening.
    rig.Report(kBoard, {2500});
    rig.board.ShowLeaderboard(kBoard);
    rig.Frame();
    EXPECT_EQ(rig.Rows(), (std::vector<std::string>{"2,500", "100"}));
}

TEST(LeaderboardOverlay, TheViewClosesWithTheGameItIsDrawnOver) {
    BoardRig rig;
    rig.board.ShowLeaderboard(kBoard);
    rig.Frame();
    rig.scene.Quit();
    // No frame runs after Quit, so the closing must happen within Quit itself.
    EXPECT_FALSE(rig.board.showing()) << "a new game on the same services starts without it";
}

TEST(LeaderboardOverlay, ItsFramesAfterTheOpeningAllocateNothing) {
    BoardRig rig;
    rig.Report(kBoard, {1200, 30});
    rig.board.ShowLeaderboard(kBoard);
    // The opening frame fills in the texts and may allocate, so it has to be over before counting
    // starts.
    rig.Frame();
    // Sent before the counter exists: handling the press is measured, handing it in is not.
    rig.scene.input().PointerPressed(kOffButtons);
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 5; ++i) rig.scene.RunFrame(overlay_testing::kStep);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(rig.overlay.showing());
}

TEST(LeaderboardOverlay, WithAScoreServerItShowsTheGlobalBoardOnceReadAndTheLocalScoresUntilThen) {
    BoardRig rig;
    platform::GlobalBoard global;
    int opened = 0;
    // The overlay goes on reading this same board, so the changes made to it below show without
    // another call. The callback counts how often the view opens.
    rig.overlay.ShowGlobal(global, [&] { ++opened; });
    rig.Report(kBoard, {40});
    rig.board.ShowLeaderboard(kBoard);
    rig.Frame();
    EXPECT_EQ(opened, 1) << "each opening asks for the board again";
    EXPECT_EQ(rig.Rows(), (std::vector<std::string>{"40"})) << "not read yet: the player's own";
    EXPECT_EQ(rig.TextOf("LeaderboardOverlay/Subtitle"), "Your best scores  (the world board is not here yet)");

    // The board comes in while the view is open.
    global.loaded = true;
    global.total = 3;
    global.top = {{1, "Driver AB", 12500, false}, {2, "Driver CD", 900, true}, {3, "Driver EF", 40, false}};
    global.yourRank = 2;
    global.yourScore = 900;
    global.waiting = 1;
    // Raised once the fields are filled in; the next frame must then show the new contents while
    // the view stays open, with no second opening.
    ++global.version;
    rig.Frame();
    EXPECT_EQ(rig.Rows(), (std::vector<std::string>{"12,500", "900", "40"}));
    EXPECT_EQ(rig.TextOf("LeaderboardOverlay/Row1/Name"), "Driver AB");
    // The entry flagged as the player's shows "You" in place of its stored name, "Driver CD".
    EXPECT_EQ(rig.TextOf("LeaderboardOverlay/Row2/Name"), "You");
    EXPECT_EQ(rig.TextOf("LeaderboardOverlay/Row3/Rank"), "3");
    EXPECT_EQ(rig.TextOf("LeaderboardOverlay/Subtitle"), "You: #2 of 3  (900)  - 1 to send");
    EXPECT_EQ(opened, 1);

    // Far down the board: the rank below the top rows.
    global.top.resize(1);
    global.top[0].you = false;
    // This rank is not among the rows in `top`, so the subtitle has to take it from here and not
    // look for the player's row.
    global.yourRank = 4711;
    global.yourScore = 3;
    global.total = 9000;
    global.waiting = 0;
    ++global.version;
    rig.Frame();
    EXPECT_EQ(rig.Rows(), (std::vector<std::string>{"12,500"}));
    // With nothing waiting, the part about scores to send disappears. Rank and total are written
    // without grouping, 9000 and not 9,000, unlike the scores in the rows.
    EXPECT_EQ(rig.TextOf("LeaderboardOverlay/Subtitle"), "You: #4711 of 9000  (3)");
}

}  // namespace
