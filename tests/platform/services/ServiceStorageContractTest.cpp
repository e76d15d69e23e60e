// What the leaderboard's and the reminders' storages must do on every back
// end: the SQLite tables of the desktop and the JSON-lines text the browser
// keeps in localStorage.
#include "platform/services/TextServiceStorage.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteNotificationStorage.h"
#include "platform/sqlite/SqliteScoreStorage.h"
#include "platform/support/FakeLocalStorage.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

using platform::Notification;
using platform::ScoreRecord;

struct SqliteBackEnd {
    // The directory is declared before the database, whose initializer calls Open() and needs the
    // path. Destruction runs the other way, so the file is closed before its directory is removed.
    testing_support::TempDir dir;
    std::optional<platform::SqliteDatabase> database = Open();

    std::optional<platform::SqliteDatabase> Open() {
        platform::SqliteError error;
        auto opened = platform::SqliteDatabase::Open(dir / "prefs.db", error);
        EXPECT_TRUE(opened) << error.message;
        return opened;
    }
    /// A new session on the same file.
    void Reopen() {
        // The old connection is closed before the new one opens, so the next session sees only
        // what is in the file. The tests let go of their storage objects before calling Reopen(),
        // because those were made from this database.
        database.reset();
        database = Open();
    }
    std::unique_ptr<platform::ScoreStorage> Scores() { return std::make_unique<platform::SqliteScoreStorage>(*database); }
    std::unique_ptr<platform::NotificationStorage> Notifications() {
        return std::make_unique<platform::SqliteNotificationStorage>(*database);
    }
};

struct TextBackEnd {
    testing_support::FakeLocalStorage storage;

    // Nothing to do: the fake storage lives as long as the back end, and each storage object made
    // afterwards reads the same entry anew, as a new session would.
    void Reopen() {}
    std::unique_ptr<platform::ScoreStorage> Scores() {
        return std::make_unique<platform::TextScoreStorage>(storage.Entry("scores"));
    }
    std::unique_ptr<platform::NotificationStorage> Notifications() {
        return std::make_unique<platform::TextNotificationStorage>(storage.Entry("notifications"));
    }
};

// Each test runs once per back end and with a fresh one of its own. The base class depends on a
// template parameter, so the tests have to write this->backEnd.
template <typename BackEnd>
class ServiceStorageContract : public ::testing::Test {
protected:
    BackEnd backEnd;
};

using BackEnds = ::testing::Types<SqliteBackEnd, TextBackEnd>;
TYPED_TEST_SUITE(ServiceStorageContract, BackEnds);

// Texts a JSON or SQL writer could mangle: quotes, separators, newlines, non-ASCII, empty.
const std::string kAwkwardTexts[] = {"best_distance", "", "it's \"7\"", "a\nb\\n", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "{\"score\":1}"};

TYPED_TEST(ServiceStorageContract, ScoresComeBackInTheirOrderInTheNextSession) {
    std::vector<ScoreRecord> written;
    // The limits of the 64-bit range catch a back end that passes scores through a double or a
    // narrower integer. The list is not sorted and has 250 twice, so sorting or merging would
    // show. There must not be more scores than kAwkwardTexts has entries, since one index is used
    // for both.
    const std::int64_t scores[] = {INT64_MIN, -1, 0, 250, INT64_MAX, 250};
    for (std::size_t i = 0; i < std::size(scores); ++i) written.push_back({kAwkwardTexts[i], scores[i]});
    {
        auto storage = this->backEnd.Scores();
        EXPECT_EQ(storage->Load(), std::vector<ScoreRecord>{}) << "a first session finds none";
        for (const ScoreRecord& record : written) EXPECT_TRUE(storage->Append(record)) << storage->Problem();
    }
    this->backEnd.Reopen();
    EXPECT_EQ(this->backEnd.Scores()->Load(), written);
}

TYPED_TEST(ServiceStorageContract, RemindersComeBackAndAClearLastsIntoTheNextSession) {
    // The fields are the delay, the message and the title. The second and third reminders combine
    // the extreme delays with awkward texts, including an empty message.
    const std::vector<Notification> kept = {{14400, "Collect Your Offline Reward", "Brellow"},
                                            {INT_MAX, kAwkwardTexts[3], kAwkwardTexts[2]},
                                            {INT_MIN, kAwkwardTexts[1], kAwkwardTexts[4]}};
    {
        auto storage = this->backEnd.Notifications();
        EXPECT_EQ(storage->Load(), std::vector<Notification>{});
        EXPECT_TRUE(storage->Clear()) << "clearing nothing is fine";
        // This reminder is cleared before the others are added, so it must not turn up when the
        // next session loads.
        EXPECT_TRUE(storage->Append({60, "Cancelled", "Brellow"}));
        EXPECT_TRUE(storage->Clear()) << storage->Problem();
        for (const Notification& n : kept) EXPECT_TRUE(storage->Append(n)) << storage->Problem();
    }
    this->backEnd.Reopen();
    {
        auto storage = this->backEnd.Notifications();
        EXPECT_EQ(storage->Load(), kept);
        EXPECT_TRUE(storage->Clear());
    }
    // The clear is checked once more from a new session, since a storage could forget the
    // reminders in memory and still leave them stored.
    this->backEnd.Reopen();
    EXPECT_EQ(this->backEnd.Notifications()->Load(), std::vector<Notification>{});
}

TYPED_TEST(ServiceStorageContract, ScoresAndRemindersDoNotMix) {
    {
        auto scores = this->backEnd.Scores();
        auto notifications = this->backEnd.Notifications();
        // Load() tests true when it succeeds, even with nothing stored, so this asks for a working
        // start and not for existing records.
        ASSERT_TRUE(scores->Load() && notifications->Load());
        EXPECT_TRUE(scores->Append({"best", 5}));
        EXPECT_TRUE(notifications->Append({30, "Later", "Brellow"}));
        // Clearing the reminders right after a score was saved must leave that score alone,
        // although both live in the same database or local storage.
        EXPECT_TRUE(notifications->Clear());
    }
    this->backEnd.Reopen();
    EXPECT_EQ(this->backEnd.Scores()->Load(), (std::vector<ScoreRecord>{{"best", 5}}));
}

}  // namespace
