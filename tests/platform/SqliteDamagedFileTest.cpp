// A store file damaged where the quick check does not look (a row that no
// longer matches its index) is found on opening, moved aside, and the game
// goes on from the entries that were still readable, saving normally; when
// it goes bad while the game runs, the first save that fails moves it aside
// and writes everything the game holds into a new one.
#include "platform/services/ScoreStorage.h"
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/sqlite/SqliteScoreStorage.h"
#include "platform/support/LogCapture.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sqlite3.h>

namespace {

int QueryInt(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
        if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

// Another program's checkpoint: every page into the main file, the journal
// emptied, so a running game reads its pages from the file again. The
// busy flag: 0 when it completed.
int CheckpointFromAnotherConnection(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    int busy = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &query, nullptr);
        if (sqlite3_step(query) == SQLITE_ROW) busy = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return busy;
}

// Renames `key` inside the table's own page, leaving the index as it was.
void DamageTableRow(const std::filesystem::path& path, const std::string& key) {
    const int pageSize = QueryInt(path, "PRAGMA page_size");
    const int tablePage = QueryInt(path, "SELECT rootpage FROM sqlite_schema WHERE name = 'prefs'");
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(tablePage, 0);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t pageStart = static_cast<std::size_t>(tablePage - 1) * static_cast<std::size_t>(pageSize);
    const std::size_t at = bytes.find(key, pageStart);
    ASSERT_NE(at, std::string::npos);
    ASSERT_LT(at, pageStart + static_cast<std::size_t>(pageSize));
    file.seekp(static_cast<std::streamoff>(at + key.size() - 1));
    file.put('X');
}

// Overwrites the table's whole page with garbage, as a bad sector or a stray
// write would: every read of it reports the file malformed.
void ScrambleTablePage(const std::filesystem::path& path) {
    const int pageSize = QueryInt(path, "PRAGMA page_size");
    const int tablePage = QueryInt(path, "SELECT rootpage FROM sqlite_schema WHERE name = 'prefs'");
    ASSERT_GT(pageSize, 0);
    ASSERT_GT(tablePage, 1);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(tablePage - 1) * pageSize);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\xA5');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

TEST(SqliteDamagedFile, ARowThatNoLongerMatchesItsIndexIsFoundAtOpenAndTheRestKept) {
    testing_support::TempDir dir;
    const std::filesystem::path path = dir / "brellow.db";
    {
        auto store = platform::OpenPreferenceStore(path);
        store->SetString("AmountOfCoins", "1234");
        store->SetInt("transmissionUpgrade0", 3);
        store->SetInt("HighScore", 77);
        store->Flush();
    }
    ASSERT_EQ(QueryInt(path, "PRAGMA wal_checkpoint(TRUNCATE)"), 0);
    DamageTableRow(path, "transmissionUpgrade0");
    ASSERT_EQ(QueryInt(path, "SELECT count(*) FROM pragma_quick_check WHERE quick_check = 'ok'"), 1)
        << "the damage must be one the quick check misses";

    testing_support::LogCapture log;
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(status.persistent);
    EXPECT_FALSE(status.movedAside.empty()) << status.message;
    EXPECT_TRUE(std::filesystem::exists(status.movedAside));
    EXPECT_NE(status.message.find("integrity check failed"), std::string::npos) << status.message;
    EXPECT_EQ(store->GetString("AmountOfCoins"), "1234");
    EXPECT_EQ(store->GetInt("HighScore"), 77);

    const std::size_t errorsAtOpen = log.Count(engine::LogLevel::Error);
    store->SetInt("transmissionUpgrade0", 4);
    store->SetString("AmountOfCoins", "1000");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), errorsAtOpen) << "saves after the repair succeed";
    store.reset();

    auto reopened = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(status.movedAside.empty()) << status.message;
    EXPECT_EQ(reopened->GetString("AmountOfCoins"), "1000");
    EXPECT_EQ(reopened->GetInt("transmissionUpgrade0"), 4);
    EXPECT_EQ(reopened->GetInt("HighScore"), 77);
}

TEST(SqliteDamagedFile, AFileDamagedWhileTheGameRunsIsRebuiltFromWhatTheGameHoldsAtTheFirstFailingSave) {
    testing_support::TempDir dir;
    const std::filesystem::path path = dir / "brellow.db";
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    ASSERT_TRUE(status.persistent) << status.message;
    auto* sqlite = dynamic_cast<platform::SqlitePreferenceStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    platform::SqliteScoreStorage scores(sqlite->Database());
    ASSERT_TRUE(scores.Load());
    ASSERT_TRUE(scores.Append({"best", 640}));
    {
        engine::PreferenceBatch batch(*store);
        store->SetString("AmountOfCoins", "1234");
        store->SetInt("transmissionUpgrade0", 3);
        store->SetInt("HighScore", 77);
    }
    // Another program checkpoints the file (so the game's cached pages are
    // read again), then a fault writes garbage over the table's page.
    ASSERT_EQ(CheckpointFromAnotherConnection(path), 0);
    ScrambleTablePage(path);
    ASSERT_NE(QueryInt(path, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);

    testing_support::LogCapture log;
    {
        // A purchase: its payment and what it bought.
        engine::PreferenceBatch purchase(*store);
        store->SetString("AmountOfCoins", "934");
        store->SetInt("transmissionUpgrade0", 4);
    }
    ASSERT_EQ(log.lines.size(), 1u) << "told once";
    EXPECT_NE(log.lines[0].text.find("was damaged while the game ran (database disk image is malformed); moved it to " +
                                     path.string() + ".corrupt-"),
              std::string::npos)
        << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find("wrote the 3 values the game holds into a new one"), std::string::npos)
        << log.lines[0].text;
    std::size_t asideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        asideFiles += entry.path().filename().string().rfind("brellow.db.corrupt-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(asideFiles, 1u);
    EXPECT_EQ(QueryInt(path, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
    EXPECT_EQ(QueryInt(path, "SELECT value FROM prefs WHERE key = 'transmissionUpgrade0'"), 4);
    EXPECT_EQ(QueryInt(path, "SELECT value FROM prefs WHERE key = 'AmountOfCoins'"), 934);

    // Later saves and the file's other tables go on in the new file.
    store->SetInt("HighScore", 90);
    EXPECT_TRUE(scores.Append({"best", 700}));
    EXPECT_EQ(log.lines.size(), 1u) << "saves after the repair succeed";
    store.reset();

    auto reopened = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(status.movedAside.empty()) << status.message;
    EXPECT_EQ(reopened->GetString("AmountOfCoins"), "934");
    EXPECT_EQ(reopened->GetInt("transmissionUpgrade0"), 4);
    EXPECT_EQ(reopened->GetInt("HighScore"), 90);
    auto* sqliteAgain = dynamic_cast<platform::SqlitePreferenceStore*>(reopened.get());
    ASSERT_NE(sqliteAgain, nullptr);
    const auto kept = platform::SqliteScoreStorage(sqliteAgain->Database()).Load();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ((*kept)[0].score, 640);
    EXPECT_EQ((*kept)[1].score, 700);
}

}  // namespace
