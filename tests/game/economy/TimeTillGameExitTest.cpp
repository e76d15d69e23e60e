/*
 * Checks how many minutes lie between a date saved in the preferences and the present moment of
 * the clock. The fixture binds the preferences to a store in memory and fixes the time zone; a
 * test then saves a date under "LastTime", moves the simulated clock if needed and asks for the
 * time by the same key.
 */
#include "game/economy/TimeTillGameExit.h"

#include "game/core/EncryptedPrefs.h"
#include "game/economy/StoredDate.h"

#include "engine/Random.h"
#include "platform/headless/SimulatedClock.h"
#include "platform/memory/MemoryPreferenceStore.h"
#include "platform/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using brellow::EncryptedPrefs;
using brellow::StoredDate;
using brellow::TimeTillGameExit;

constexpr std::int64_t kMinute = 60LL * 1000000;

class TimeTillGameExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? tz : "";
        // An unset variable and an empty one are different states, so a flag remembers which it
        // was and TearDown can restore it exactly.
        hadTz_ = tz != nullptr;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // Central Europe, with its clock changes
        EncryptedPrefs::Bind(&store, &random, &brellow::PrefsKeys::Defaults());
    }
    void TearDown() override {
        // The preferences hold plain pointers to the store and the random source, so they are
        // released before those members are destroyed.
        EncryptedPrefs::Bind(nullptr, nullptr, nullptr);
        if (hadTz_) setenv("TZ", savedTz_.c_str(), 1); else unsetenv("TZ");
    }

    void SaveMinutesAgo(double minutes) {
        // Negative minutes give a date ahead of the clock: -90 saves a moment an hour and a half
        // in the future.
        EncryptedPrefs::SetString("LastTime", StoredDate::Write(clock.NowUtcMicros() - static_cast<std::int64_t>(minutes * kMinute)));
    }

    platform::MemoryPreferenceStore store;
    engine::Random random{7};
    platform::SimulatedClock clock{{2026, 6, 10, 12, 0, 0, 0}};

private:
    std::string savedTz_;
    bool hadTz_ = false;
};

TEST_F(TimeTillGameExitTest, MinutesSinceTheSavedMoment) {
    const double cases[] = {0.0, 30.0, 300.0, 0.5, -90.0 /* clock set back */};
    for (const double minutes : cases) {
        SCOPED_TRACE(minutes);
        SaveMinutesAgo(minutes);
        EXPECT_NEAR(TimeTillGameExit(clock).CalculateTime("LastTime"), minutes, 1e-9);
    }
}

TEST_F(TimeTillGameExitTest, CountsLocalWallTimeAcrossAClockChange) {
    // Saved 01:30 CET on the night the clocks go forward; now 03:30 CEST:
    // one real hour, but two on the wall clock, which is what the date keeps.
    clock.Set({2026, 3, 29, 1, 30, 0, 0});
    EncryptedPrefs::SetString("LastTime", StoredDate::Write(clock.NowUtcMicros()));
    clock.Shift(60 * kMinute);
    EXPECT_NEAR(TimeTillGameExit(clock).CalculateTime("LastTime"), 120.0, 1e-9);
}

TEST_F(TimeTillGameExitTest, UnreadableDateCountsAsNoTimeAndIsReported) {
    testing_support::LogCapture log;
    EncryptedPrefs::SetString("LastTime", "yesterday");
    EXPECT_EQ(TimeTillGameExit(clock).CalculateTime("LastTime"), 0.0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("LastTime"), std::string::npos);
}

}  // namespace
