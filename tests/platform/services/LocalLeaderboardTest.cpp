#include "platform/services/LocalLeaderboard.h"

#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::LocalLeaderboard;
using platform::SqliteDatabase;

std::optional<SqliteDatabase> OpenDb(const std::filesystem::path& path) {
    platform::SqliteError error;
    return SqliteDatabase::Open(path, error);
}

struct Reported {
    std::vector<bool> results;
    std::function<void(bool)> Callback() {
        return [this](bool ok) { results.push_back(ok); };
    }
};

TEST(LocalLeaderboardTest, ScoresSurviveReopeningTheDatabase) {
    testing_support::TempDir dir;
    const auto path = dir / "prefs.db";
    {
        auto db = OpenDb(path);
        ASSERT_TRUE(db);
        LocalLeaderboard board(&*db);
        board.Authenticate(nullptr);
        Reported reported;
        board.ReportScore(120, "best", reported.Callback());
        board.ReportScore(340, "best", reported.Callback());
        board.ReportScore(7, "other", reported.Callback());
        EXPECT_EQ(reported.results, (std::vector<bool>{true, true, true}));
    }
    auto db = OpenDb(path);
    ASSERT_TRUE(db);
    LocalLeaderboard reopened(&*db);
    EXPECT_EQ(reopened.Scores("best"), (std::vector<std::int64_t>{120, 340}));
    EXPECT_EQ(reopened.Scores("other"), (std::vector<std::int64_t>{7}));
}

TEST(LocalLeaderboardTest, SignInCanFailAndThenNoScoreIsKept) {
    struct Case {
        bool signInSucceeds;
        bool reportOk;
        std::size_t kept;
    };
    for (const Case c : {Case{true, true, 1}, Case{false, false, 0}}) {
        SCOPED_TRACE(c.signInSucceeds);
        LocalLeaderboard board(nullptr);
        board.SetSignInSucceeds(c.signInSucceeds);
        Reported signIn, report;
        board.Authenticate(signIn.Callback());
        EXPECT_EQ(signIn.results, std::vector<bool>{c.signInSucceeds});
        EXPECT_EQ(board.IsAuthenticated(), c.signInSucceeds);
        board.ReportScore(50, "best", report.Callback());
        EXPECT_EQ(report.results, std::vector<bool>{c.reportOk});
        EXPECT_EQ(board.Scores("best").size(), c.kept);
    }
}

TEST(LocalLeaderboardTest, SharesTheFileWithThePreferenceStore) {
    testing_support::TempDir dir;
    const auto path = dir / "prefs.db";
    {
        auto store = platform::OpenPreferenceStore(path);
        auto* sqlite = dynamic_cast<platform::SqlitePreferenceStore*>(store.get());
        ASSERT_NE(sqlite, nullptr);
        LocalLeaderboard board(&sqlite->Database());
        board.Authenticate(nullptr);
        board.ReportScore(99, "best", nullptr);
        store->SetInt("HighScore", 99);
    }
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(status.persistent);
    EXPECT_TRUE(status.movedAside.empty()) << status.message;
    EXPECT_EQ(store->GetInt("HighScore"), 99);
    auto* sqlite = dynamic_cast<platform::SqlitePreferenceStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    EXPECT_EQ(LocalLeaderboard(&sqlite->Database()).Scores("best"), std::vector<std::int64_t>{99});
}

}  // namespace
