// The store on a real full disk: a save that cannot be written leaves the
// file as it was, a later smaller save never lands without it, and all of it
// is written with the first save after space comes back.
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/support/LogCapture.h"
#include "platform/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <optional>
#include <sqlite3.h>

namespace {

// The committed value of `key` as another process would read it now.
std::optional<std::string> OnDisk(const std::filesystem::path& path, const char* key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(query) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

TEST(SqliteFullDisk, APaymentIsNeverStoredWithoutWhatItBought) {
    testing_support::SmallDisk disk(320);
    if (!disk) GTEST_SKIP() << disk.problem();
    testing_support::LogCapture log;
    const std::filesystem::path path = disk / "brellow.db";
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    ASSERT_TRUE(status.persistent) << status.message;
    store->SetString("AmountOfCoins", "1000");
    store->SetInt("transmissionUpgrade0", 0);
    store->Flush();

    disk.Fill();
    {
        // A purchase: the payment and what it bought, with a receipt too big
        // for the journal's free frames.
        engine::PreferenceBatch purchase(*store);
        store->SetString("AmountOfCoins", "700");
        store->SetInt("transmissionUpgrade0", 1);
        store->SetString("Receipt", std::string(64 * 1024, 'r'));
    }
    // Income paid later: small enough to fit where the purchase did not.
    store->SetString("AmountOfCoins", "650");
    EXPECT_EQ(OnDisk(path, "AmountOfCoins"), "1000");
    EXPECT_EQ(OnDisk(path, "transmissionUpgrade0"), "0");
    EXPECT_EQ(OnDisk(path, "Receipt"), std::nullopt);
    // Play goes on from memory.
    EXPECT_EQ(store->GetString("AmountOfCoins"), "650");
    EXPECT_EQ(store->GetInt("transmissionUpgrade0"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "the failure is told once";

    disk.Free();
    store->SetInt("HighScore", 5);
    EXPECT_EQ(OnDisk(path, "AmountOfCoins"), "650");
    EXPECT_EQ(OnDisk(path, "transmissionUpgrade0"), "1");
    EXPECT_EQ(OnDisk(path, "Receipt")->size(), 64u * 1024u);
    EXPECT_EQ(OnDisk(path, "HighScore"), "5");

    // Full again at quitting: what was not written is tried once more, in vain, and the file stays whole.
    disk.Fill();
    store->SetString("Receipt", std::string(96 * 1024, 's'));
    store.reset();
    EXPECT_EQ(OnDisk(path, "Receipt")->size(), 64u * 1024u);
    disk.Free();
    auto reopened = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(status.persistent) << status.message;
    EXPECT_EQ(reopened->GetString("AmountOfCoins"), "650");
    EXPECT_EQ(reopened->GetInt("transmissionUpgrade0"), 1);
}

}  // namespace
