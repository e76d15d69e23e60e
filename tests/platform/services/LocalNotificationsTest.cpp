/*
 * Checks that scheduled reminders are kept in order, survive into a new session and disappear for
 * good on CancelAll. LocalNotifications holds its pending list in memory and, when given a
 * storage, loads from it at construction and writes changes through to it. The tests cover the
 * SQLite table, the text entry, and no storage at all. When the storage fails, the list in memory
 * goes on working and the error is logged once.
 */
#include "platform/services/LocalNotifications.h"

#include "platform/services/LocalServices.h"
#include "platform/services/TextServiceStorage.h"
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteNotificationStorage.h"
#include "platform/support/FakeLocalStorage.h"
#include "platform/support/LogCapture.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::LocalNotifications;
using platform::SqliteDatabase;

std::optional<SqliteDatabase> OpenDb(const std::filesystem::path& path) {
    platform::SqliteError error;
    return SqliteDatabase::Open(path, error);
}

// Turns each pending reminder into "title|message|delay" so that a mismatch prints readably.
// Schedule takes its arguments in the opposite order: Schedule(10, "Later", "Brellow") reads as
// "Brellow|Later|10".
std::vector<std::string> Describe(const LocalNotifications& notifications) {
    std::vector<std::string> lines;
    for (const auto& n : notifications.pending()) {
        lines.push_back(n.title + "|" + n.message + "|" + std::to_string(n.delaySeconds));
    }
    return lines;
}

TEST(LocalNotificationsTest, PendingRemindersSurviveReopeningAndCancelAllClearsTheFile) {
    testing_support::TempDir dir;
    const auto path = dir / "prefs.db";
    {
        auto db = OpenDb(path);
        ASSERT_TRUE(db);
        platform::SqliteNotificationStorage storage(*db);
        LocalNotifications notifications(&storage);
        notifications.Schedule(60, "First", "Brellow");
        // "First" must be missing after the reopen. A CancelAll that emptied only the list in
        // memory would let it come back from the file.
        notifications.CancelAll();
        notifications.Schedule(14400, "Collect Your Offline Reward", "Brellow");
        // The quote, the double space and the quotation marks show that text is stored exactly.
        // Its shorter delay also shows that the list keeps the order of scheduling and is not
        // sorted by time.
        notifications.Schedule(30, "it's  spaced", "Other \"title\"");
    }
    {
        auto db = OpenDb(path);
        ASSERT_TRUE(db);
        platform::SqliteNotificationStorage storage(*db);
        LocalNotifications reopened(&storage);
        EXPECT_EQ(Describe(reopened), (std::vector<std::string>{"Brellow|Collect Your Offline Reward|14400",
                                                                 "Other \"title\"|it's  spaced|30"}));
        // The list being empty here proves only the state in memory; the third opening below
        // proves that the clear reached the file.
        reopened.CancelAll();
        EXPECT_TRUE(reopened.pending().empty());
    }
    auto db = OpenDb(path);
    ASSERT_TRUE(db);
    platform::SqliteNotificationStorage storage(*db);
    EXPECT_TRUE(LocalNotifications(&storage).pending().empty());
}

TEST(LocalNotificationsTest, WithoutADatabaseTheyLiveForTheSessionOnly) {
    LocalNotifications notifications;
    EXPECT_FALSE(notifications.initialized());
    notifications.Initialize();
    notifications.Schedule(14400, "Collect Your Offline Reward", "Brellow");
    EXPECT_TRUE(notifications.initialized());
    EXPECT_EQ(Describe(notifications), std::vector<std::string>{"Brellow|Collect Your Offline Reward|14400"});
    // A second object without storage starts empty, so nothing is shared between instances.
    EXPECT_EQ(Describe(LocalNotifications()), std::vector<std::string>{});
}

TEST(LocalNotificationsTest, SharesTheFileWithThePreferenceStore) {
    testing_support::TempDir dir;
    const auto path = dir / "prefs.db";
    {
        auto store = platform::OpenPreferenceStore(path);
        // The temporary services object is gone at the end of this statement, so the reminder
        // found later can only have come through the store's file.
        platform::LocalServices(*store, nullptr, {}).notifications().Schedule(14400, "Collect Your Offline Reward", "Brellow");
        store->SetInt("HighScore", 5);
    }
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(status.movedAside.empty()) << status.message;
    EXPECT_EQ(store->GetInt("HighScore"), 5);
    EXPECT_EQ(platform::LocalServices(*store, nullptr, {}).notifications().pending().size(), 1u);
}

TEST(LocalNotificationsTest, AForeignTableIsReportedAndTheSessionCarriesOnInMemory) {
    testing_support::TempDir dir;
    auto db = OpenDb(dir / "prefs.db");
    ASSERT_TRUE(db);
    // A table with the expected name but a different column is put in place first, so the storage
    // meets a layout that it cannot use.
    ASSERT_TRUE(db->Exec("CREATE TABLE local_notifications (something_else TEXT)"));
    platform::SqliteNotificationStorage storage(*db);
    testing_support::LogCapture log;
    LocalNotifications notifications(&storage);
    // The error is already there before anything is scheduled, because the constructor loads the
    // stored reminders.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_NE(log.lines[0].text.find("local_notifications"), std::string::npos) << log.lines[0].text;
    notifications.Schedule(14400, "Collect Your Offline Reward", "Brellow");
    notifications.CancelAll();
    notifications.Schedule(10, "Later", "Brellow");
    EXPECT_EQ(Describe(notifications), std::vector<std::string>{"Brellow|Later|10"});
    // Two more schedules and a cancel add no further error, though the table is still unusable.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(LocalNotificationsTest, AFullStorageIsReportedOnceAndTheRemindersStayInMemory) {
    testing_support::FakeLocalStorage storage;
    storage.items["notifications"] = "{\"delay_seconds\":60,\"message\":\"Old\",\"title\":\"Brellow\"}\n";
    platform::TextNotificationStorage saved(storage.Entry("notifications"));
    testing_support::LogCapture log;
    LocalNotifications notifications(&saved);
    // The storage fills up only after construction, so the old reminder loads normally and the
    // failure comes from a later change.
    storage.full = true;
    notifications.CancelAll();
    notifications.Schedule(14400, "Collect Your Offline Reward", "Brellow");
    notifications.CancelAll();
    notifications.Schedule(10, "Later", "Brellow");
    EXPECT_EQ(Describe(notifications), std::vector<std::string>{"Brellow|Later|10"});
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_NE(log.lines[0].text.find("entry \"notifications\" (the storage is full)"), std::string::npos)
        << log.lines[0].text;
    // Four changes were made, but just one write was attempted: the first failure ends the use of
    // the storage for the rest of the session.
    EXPECT_EQ(storage.writes, 1) << "after the failure the storage is left alone";
}

}  // namespace
