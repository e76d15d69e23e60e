// A store file damaged where the quick check does not look (a row that no
// longer matches its index) is found on opening, moved aside, and the game
// goes on from the entries that were still readable, saving normally.
#include "platform/sqlite/OpenPreferenceStore.h"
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

}  // namespace
