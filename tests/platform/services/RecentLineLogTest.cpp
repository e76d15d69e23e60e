/*
 * Checks a log that sends each line to the console and keeps the newest kMaxLines of them in a
 * storage entry. Lines left by an earlier session count towards that limit, and the oldest are
 * dropped first. If the storage is full, the entry is removed and logging goes on in memory and on
 * the console.
 */
#include "platform/services/RecentLineLog.h"

#include "platform/support/FakeLocalStorage.h"
#include "platform/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::RecentLineLog;

std::string Line(std::size_t i) { return "{\"event\":" + std::to_string(i) + "}"; }

TEST(RecentLineLogTest, EachLineIsLoggedAndTheLastOnesSurviveIntoTheNextSession) {
    testing_support::FakeLocalStorage storage;
    const std::size_t total = RecentLineLog::kMaxLines + 3;
    testing_support::LogCapture log;
    {
        RecentLineLog first(storage.Entry("analytics"));
        // The first session already goes two lines over the limit; the last line, added by the
        // second session, pushes out one that was loaded from storage.
        for (std::size_t i = 0; i < total - 1; ++i) first.Append(Line(i));
    }
    RecentLineLog second(storage.Entry("analytics"));
    second.Append(Line(total - 1));

    ASSERT_EQ(log.lines.size(), total);
    EXPECT_EQ(log.lines.back().level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines.back().text, "analytics: " + Line(total - 1));
    // The oldest lines gave way, across the two sessions.
    ASSERT_EQ(second.lines().size(), RecentLineLog::kMaxLines);
    EXPECT_EQ(second.lines().front(), Line(3));
    EXPECT_EQ(second.lines().back(), Line(total - 1));
    std::string expected;
    for (std::size_t i = 3; i < total; ++i) expected += Line(i) + "\n";
    EXPECT_EQ(storage.items["analytics"], expected);
}

TEST(RecentLineLogTest, AFullStorageIsToldOnceAndTheEntryGivesItsRoomBack) {
    testing_support::FakeLocalStorage storage;
    storage.items["analytics"] = Line(0) + "\n";
    RecentLineLog recent(storage.Entry("analytics"));
    // Set after construction, so Line(0) has been loaded and stays in lines() even though its
    // stored copy is given up.
    storage.full = true;
    testing_support::LogCapture log;
    for (std::size_t i = 1; i <= 3; ++i) recent.Append(Line(i));

    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 3u) << "the console still gets every event";
    EXPECT_EQ(storage.items.count("analytics"), 0u);
    // Three lines were appended after the storage filled up, but only the first of them tried to
    // write.
    EXPECT_EQ(storage.writes, 1);
    EXPECT_EQ(recent.lines(), (std::deque<std::string>{Line(0), Line(1), Line(2), Line(3)}));
}

}  // namespace
