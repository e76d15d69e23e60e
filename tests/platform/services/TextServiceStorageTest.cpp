// The browser's form of the leaderboard and the reminders: JSON lines in one
// text entry. What the contract test cannot show: the exact text (later
// versions must keep reading it) and what a hand-edited entry gives.
#include "platform/services/TextServiceStorage.h"

#include "platform/support/FakeLocalStorage.h"

#include <gtest/gtest.h>

namespace {

using platform::TextNotificationStorage;
using platform::TextScoreStorage;

// Both storages share one fake under different keys. The whole text is compared, so the order of
// the keys, the missing spaces and the newline after the last record are all part of the format.
TEST(TextServiceStorageTest, EachRecordIsOneJsonObjectALineWithTheTablesColumns) {
    testing_support::FakeLocalStorage storage;
    TextScoreStorage scores(storage.Entry("scores"));
    TextNotificationStorage notifications(storage.Entry("notifications"));
    ASSERT_TRUE(scores.Append({"best_distance", 250}));
    ASSERT_TRUE(scores.Append({"best_distance", 1200}));
    ASSERT_TRUE(notifications.Append({14400, "Collect Your Offline Reward", "Brellow"}));
    EXPECT_EQ(storage.items["scores"],
              "{\"leaderboard\":\"best_distance\",\"score\":250}\n{\"leaderboard\":\"best_distance\",\"score\":1200}\n");
    EXPECT_EQ(storage.items["notifications"],
              "{\"delay_seconds\":14400,\"message\":\"Collect Your Offline Reward\",\"title\":\"Brellow\"}\n");
    ASSERT_TRUE(notifications.Clear());
    EXPECT_EQ(storage.items["notifications"], "");
}

TEST(TextServiceStorageTest, AnEntryThatDoesNotReadIsReportedByLineAndLeftAsItIs) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case scoreCases[] = {
        {"not json\n", "line 1: is not one JSON object"},
        {"{\"leaderboard\":\"a\",\"score\":1}\n[1,2]\n", "line 2: is not one JSON object"},
        {"{\"leaderboard\":\"a\"}\n", "line 1: \"score\" is not a whole number"},
        {"{\"leaderboard\":\"a\",\"score\":1.5}\n", "\"score\" is not a whole number"},
        {"{\"leaderboard\":\"a\",\"score\":18446744073709551615}\n", "\"score\" is not a whole number"},
        {"{\"leaderboard\":7,\"score\":1}\n", "\"leaderboard\" is not a text"},
        {"{\"leaderboard\":\"a\",\"score\":1}\n\n", "line 2: is not one JSON object"},
    };
    for (const Case& c : scoreCases) {
        SCOPED_TRACE(c.text);
        testing_support::FakeLocalStorage storage;
        // Set directly and not through Write, so the write count is still 0 when Load runs.
        storage.items["scores"] = c.text;
        TextScoreStorage scores(storage.Entry("scores"));
        EXPECT_FALSE(scores.Load());
        // The problem opens with the entry's own Name(), then gives the line and what is wrong
        // with it.
        EXPECT_NE(scores.Problem().find("entry \"scores\", "), std::string::npos) << scores.Problem();
        EXPECT_NE(scores.Problem().find(c.problem), std::string::npos) << scores.Problem();
        // The fake counts each Write, even a failed one, so 0 shows that Load did not rewrite the
        // text it could not read.
        EXPECT_EQ(storage.writes, 0);
    }

    // 2147483648 is one more than a signed 32-bit integer holds. A missing field and a null one
    // are reported like a field of the wrong type.
    const Case reminderCases[] = {
        {"{\"delay_seconds\":2147483648,\"message\":\"m\",\"title\":\"t\"}\n", "\"delay_seconds\" is not a whole number"},
        {"{\"delay_seconds\":60,\"title\":\"t\"}\n", "\"message\" is not a text"},
        {"{\"delay_seconds\":60,\"message\":\"m\",\"title\":null}\n", "\"title\" is not a text"},
    };
    for (const Case& c : reminderCases) {
        SCOPED_TRACE(c.text);
        testing_support::FakeLocalStorage storage;
        storage.items["notifications"] = c.text;
        TextNotificationStorage notifications(storage.Entry("notifications"));
        EXPECT_FALSE(notifications.Load());
        EXPECT_NE(notifications.Problem().find(c.problem), std::string::npos) << notifications.Problem();
    }
}

TEST(TextServiceStorageTest, AFailedWriteKeepsTheStoredListAndSaysWhy) {
    testing_support::FakeLocalStorage storage;
    TextScoreStorage scores(storage.Entry("scores"));
    ASSERT_TRUE(scores.Append({"best", 1}));
    // From here Write leaves the stored text alone, gives its reason and returns false; that
    // reason is what the problem shows in brackets.
    storage.full = true;
    EXPECT_FALSE(scores.Append({"best", 2}));
    EXPECT_EQ(scores.Problem(), "cannot write entry \"scores\" (the storage is full)");
    storage.full = false;
    ASSERT_TRUE(scores.Append({"best", 3}));
    // A second storage on the same key reads the entry afresh, so this checks the stored text and
    // not what the first object remembers. The refused 2 must not come back with the later write
    // of 3.
    EXPECT_EQ(TextScoreStorage(storage.Entry("scores")).Load(),
              (std::vector<platform::ScoreRecord>{{"best", 1}, {"best", 3}}));
}

}  // namespace
