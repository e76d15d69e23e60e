/*
 * Writes preferences through the SQLite-backed store in a temporary folder and checks what reached
 * the file, not what the store remembers. A value is read back either by opening the file again or
 * through a second connection, which sees only committed rows. That second connection also plants
 * rows and tables the store did not write itself. Stores are opened through one helper that fails
 * the test if the store is not persistent or has something to complain about.
 */
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/support/LogCapture.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::SqliteDatabase;
using platform::SqliteStatement;

// Another connection to the file: sees only what has been committed.
class Observer {
public:
    explicit Observer(const std::filesystem::path& path) {
        platform::SqliteError error;
        db_ = SqliteDatabase::Open(path, error);
        EXPECT_TRUE(db_) << error.message;
    }

    /// The committed value of `key` as text, nothing when absent.
    std::optional<std::string> Committed(std::string_view key) {
        // The cast lets one helper serve integers and strings alike: a stored 10 comes back as
        // "10".
        SqliteStatement query = db_->Prepare("SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1");
        query.BindText(1, key);
        if (query.Next() != SqliteStatement::Step::Row) return std::nullopt;
        return std::string(query.ColumnText(0));
    }

    SqliteDatabase& Db() { return *db_; }

private:
    // Committed and Db dereference this, so they rely on the open in the constructor having
    // succeeded.
    std::optional<SqliteDatabase> db_;
};

std::unique_ptr<engine::PreferenceStore> Open(const std::filesystem::path& path) {
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(status.persistent) << status.message;
    EXPECT_EQ(status.message, "");
    return store;
}

TEST(SqlitePreferenceStore, EveryKindOfChangeSurvivesReopening) {
    testing_support::TempDir dir;
    const auto path = dir / "prefs.db";
    {
        auto store = Open(path);
        store->SetInt("coins", -12);
        store->SetFloat("speed", 0.1f);
        store->SetString("name", "\xc3\xa9t\xc3\xa9");
        store->SetInt("changed", 1);
        store->SetString("changed", "now text");
        store->SetInt("deleted", 5);
        store->DeleteKey("deleted");
        // Declared after the store and so destroyed before it: the batch ends while the store it
        // refers to still exists, and its value has to reach the file on that way out.
        engine::PreferenceBatch batch(*store);
        store->SetInt("batched", 3);
    }
    auto store = Open(path);
    EXPECT_EQ(store->GetInt("coins"), -12);
    // Compared exactly, though 0.1 has no exact binary form: the stored value must convert back to
    // the very same float.
    EXPECT_EQ(store->GetFloat("speed"), 0.1f);
    EXPECT_EQ(store->GetString("name"), "\xc3\xa9t\xc3\xa9");
    // The last write gave this key a string, so after reopening the integer is gone and the
    // caller's default, 77, comes back.
    EXPECT_EQ(store->GetInt("changed", 77), 77);
    EXPECT_EQ(store->GetString("changed"), "now text");
    EXPECT_FALSE(store->HasKey("deleted"));
    EXPECT_EQ(store->GetInt("batched"), 3);
}

TEST(SqlitePreferenceStore, AWriteOutsideABatchIsCommittedBeforeItReturns) {
    testing_support::TempDir dir;
    auto store = Open(dir / "prefs.db");
    Observer observer(dir / "prefs.db");
    store->SetInt("coins", 10);
    EXPECT_EQ(observer.Committed("coins"), "10");
    store->DeleteKey("coins");
    EXPECT_EQ(observer.Committed("coins"), std::nullopt);
}

TEST(SqlitePreferenceStore, OnlyTheOutermostEndBatchCommits) {
    testing_support::TempDir dir;
    auto store = Open(dir / "prefs.db");
    Observer observer(dir / "prefs.db");
    // Committed before the batch starts, so the checks below can tell an old value ("0") from a
    // key that was not there at all.
    store->SetInt("a", 0);
    store->BeginBatch();
    store->SetInt("a", 1);
    store->BeginBatch();
    store->SetInt("b", 2);
    // Ends the inner batch only. One level is still open, so neither the outer write to "a" nor
    // the inner one to "b" may show yet.
    store->EndBatch();
    EXPECT_EQ(observer.Committed("a"), "0");
    EXPECT_EQ(observer.Committed("b"), std::nullopt);
    store->EndBatch();
    EXPECT_EQ(observer.Committed("a"), "1");
    EXPECT_EQ(observer.Committed("b"), "2");
}

TEST(SqlitePreferenceStore, FlushPutsCommittedWritesIntoTheMainFile) {
    testing_support::TempDir dir;
    auto store = Open(dir / "prefs.db");
    store->SetInt("coins", 10);
    store->Flush();
    // The main file alone, without its WAL, must now hold the value.
    std::filesystem::copy_file(dir / "prefs.db", dir / "copy.db");
    EXPECT_EQ(Open(dir / "copy.db")->GetInt("coins"), 10);
}

TEST(SqlitePreferenceStore, RowsThatDoNotDecodeAreSkippedReportedAndKept) {
    testing_support::TempDir dir;
    const auto path = dir / "prefs.db";
    // The temporary store dies at the end of this statement, so the file has its table and is
    // closed again before the editor opens it.
    Open(path)->SetInt("good", 1);
    {
        Observer editor(path);
        // Each row pairs a kind with a value that does not suit it. 4294967296 is 2^32, too big
        // for a 32-bit int; the integer 2 under a float kind is the one mismatch that is still
        // accepted.
        ASSERT_TRUE(editor.Db().Exec(
            "INSERT INTO prefs VALUES ('unknownKind', 7, 1), ('intAsText', 0, 'x'), ('bigInt', 0, 4294967296), "
            "('stringAsInt', 2, 5), ('floatAsInteger', 1, 2)"));
    }
    // Starts after the file was prepared, so the line count below covers only the loading of the
    // edited rows.
    testing_support::LogCapture log;
    auto store = Open(path);
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_EQ(store->GetFloat("floatAsInteger"), 2.0f) << "a hand edit writing 2 for 2.0 still reads";
    for (const char* key : {"unknownKind", "intAsText", "bigInt", "stringAsInt"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        bool reported = false;
        for (const auto& line : log.lines) {
            reported |= line.level == engine::LogLevel::Warning && line.text.find(key) != std::string::npos &&
                        line.text.find(path.string()) != std::string::npos;
        }
        EXPECT_TRUE(reported) << key;
    }
    // One line for each of the four rejected rows, and none for the good row or the float written
    // as an integer.
    EXPECT_EQ(log.lines.size(), 4u);
    store.reset();
    EXPECT_EQ(Observer(path).Committed("unknownKind"), "1") << "nothing is lost";
}

TEST(SqlitePreferenceStore, OtherTablesMayShareTheFile) {
    testing_support::TempDir dir;
    const auto path = dir / "prefs.db";
    {
        // The foreign table is there before the store first opens the file, so a file that already
        // has tables must not be taken for one that already has prefs.
        Observer leaderboard(path);
        ASSERT_TRUE(leaderboard.Db().Exec("CREATE TABLE scores(board TEXT, score INTEGER)"));
    }
    Open(path)->SetInt("coins", 4);
    EXPECT_EQ(Open(path)->GetInt("coins"), 4);
}

}  // namespace
