/*
 * Checks how reported scores are kept, by a leaderboard with a SQLite table, with a text entry, or
 * with no storage at all. A test signs in with Authenticate, sends scores through ReportScore,
 * collects the answers in a Reported, and reads the result back with Scores. Persistence is shown
 * by destroying the objects and building new ones on the same file. Storage failures must not
 * reach the player: the reports still succeed and a single error goes to the log.
 */
#include "platform/services/LocalLeaderboard.h"

#include "platform/services/LocalServices.h"
#include "platform/services/TextServiceStorage.h"
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteScoreStorage.h"
#include "platform/support/FakeLocalStorage.h"
#include "platform/support/LogCapture.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::LocalLeaderboard;
using platform::SqliteDatabase;

// The error text is dropped here, so a failed open is seen only as an empty optional; callers
// assert on it before they dereference it.
std::optional<SqliteDatabase> OpenDb(const std::filesystem::path& path) {
    platform::SqliteError error;
    return SqliteDatabase::Open(path, error);
}

struct Reported {
    std::vector<bool> results;
    // The callback holds a pointer to this object, so the Reported must outlive any leaderboard
    // call that may still answer. Answers are kept in order of arrival, which lets a test check
    // their number as well as their values.
    std::function<void(bool)> Callback() {
        return [this](bool ok) { results.push_back(ok); };
    }
};

TEST(LocalLeaderboardTest, ScoresSurviveReopeningTheDatabase) {
    testing_support::TempDir dir;
    const auto path = dir / "prefs.db";
    {
        // The inner scope destroys the board, then the storage, then the database, so the first
        // session is over before the file is opened again below.
        auto db = OpenDb(path);
        ASSERT_TRUE(db);
        platform::SqliteScoreStorage storage(*db);
        LocalLeaderboard board(&storage);
        board.Authenticate(nullptr);
        Reported reported;
        board.ReportScore(120, "best", reported.Callback());
        board.ReportScore(340, "best", reported.Callback());
        board.ReportScore(7, "other", reported.Callback());
        EXPECT_EQ(reported.results, (std::vector<bool>{true, true, true}));
    }
    auto db = OpenDb(path);
    ASSERT_TRUE(db);
    platform::SqliteScoreStorage storage(*db);
    LocalLeaderboard reopened(&storage);
    // The reopened board never signs in: reading stored scores does not need Authenticate, only
    // reporting does. Each board name keeps its own list, in the order reported.
    EXPECT_EQ(reopened.Scores("best"), (std::vector<std::int64_t>{120, 340}));
    EXPECT_EQ(reopened.Scores("other"), (std::vector<std::int64_t>{7}));
}

TEST(LocalLeaderboardTest, SignInCanFailAndThenNoScoreIsKept) {
    struct Case {
        bool signInSucceeds;
        bool reportOk;
        std::size_t kept;
    };
    // With sign-in refused, ReportScore still answers, with false, and the list stays empty. The
    // null storage keeps both cases purely in memory.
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
        // Declared after the store it is built from, so it is destroyed first.
        platform::LocalServices services(*store, nullptr, {});
        services.leaderboard().Authenticate(nullptr);
        services.leaderboard().ReportScore(99, "best", nullptr);
        store->SetInt("HighScore", 99);
    }
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(status.persistent);
    // An empty movedAside shows that the preference store accepted the file with the leaderboard's
    // data in it, rather than putting it aside and starting afresh.
    EXPECT_TRUE(status.movedAside.empty()) << status.message;
    EXPECT_EQ(store->GetInt("HighScore"), 99);
    platform::LocalServices services(*store, nullptr, {});
    EXPECT_EQ(services.leaderboard().Scores("best"), std::vector<std::int64_t>{99});
}

// Two kinds of failure lead to the same outcome: the first case cannot write, the second cannot
// read, because its score is a string where a number belongs.
TEST(LocalLeaderboardTest, AStorageThatFailsIsReportedOnceAndTheSessionCarriesOnInMemory) {
    struct Case {
        const char* what;
        const char* stored;  // the entry's text at start (null: none)
        bool full;
        const char* reported;
    };
    const Case cases[] = {
        {"full storage", nullptr, true, "cannot write entry \"scores\" (the storage is full)"},
        {"hand-edited entry", "{\"leaderboard\":\"best\",\"score\":\"many\"}\n", false, "line 1: \"score\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeLocalStorage storage;
        if (c.stored) storage.items["scores"] = c.stored;
        storage.full = c.full;
        platform::TextScoreStorage scores(storage.Entry("scores"));
        // The capture starts before the board is built, so an error raised while the board loads
        // its stored scores is counted too.
        testing_support::LogCapture log;
        LocalLeaderboard board(&scores);
        board.Authenticate(nullptr);
        Reported reported;
        board.ReportScore(10, "best", reported.Callback());
        board.ReportScore(20, "best", reported.Callback());
        EXPECT_EQ(reported.results, (std::vector<bool>{true, true}));
        EXPECT_EQ(board.Scores("best"), (std::vector<std::int64_t>{10, 20}));
        // Two reports are made but one error is allowed. The check is an ASSERT because the lines
        // below index lines[0].
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_NE(log.lines[0].text.find(c.reported), std::string::npos) << log.lines[0].text;
        EXPECT_NE(log.lines[0].text.find("kept in memory only"), std::string::npos) << log.lines[0].text;
        // What was there stays for someone to look at; nothing half-written joins it.
        EXPECT_EQ(storage.items.count("scores"), c.stored ? 1u : 0u);
        // The lookup with [] would create a missing entry, so it is done only in the case that
        // started with one; the other case relies on the count above.
        if (c.stored) {
            EXPECT_EQ(storage.items["scores"], c.stored);
        }
    }
}

}  // namespace
