// The wall clocks under a real time zone with summer time (Europe/Berlin:
// 2026-03-29 02:00 becomes 03:00, 2026-10-25 03:00 becomes 02:00).
#include "platform/common/SystemClock.h"
#include "platform/headless/SimulatedClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using engine::LocalDateTime;
// The clocks count in microseconds, so this is one second.
constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kHour = 3600 * kSecond;

// Runs each of its tests in the Berlin zone and puts the previous TZ back afterwards, since the
// environment is shared by the whole process.
class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string before setenv, which may invalidate the pointer from getenv. An
        // empty optional records that TZ was not set, which is different from being set to
        // nothing.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library read the changed TZ.
        tzset();
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(BerlinTime, LocalTimesMapToTheRightUtcMomentsAroundClockChanges) {
    struct Case {
        LocalDateTime local;
        std::int64_t utcSeconds;  // from `date -u -d`
    };
    // The two March rows are one UTC second apart although the wall clock jumps from 01:59:59 to
    // 03:00:00. In the last row 23:00 at UTC+1 is 22:00 UTC, two hours before 1970, hence -7200.
    const Case cases[] = {
        {{2026, 12, 23, 9, 30, 0}, 1798014600},   // winter, UTC+1
        {{2026, 3, 29, 1, 59, 59}, 1774745999},   // last second before the spring change
        {{2026, 3, 29, 3, 0, 0}, 1774746000},     // first second after it
        {{2026, 7, 1, 12, 0, 0}, 1782900000},     // summer, UTC+2
        {{1969, 12, 31, 23, 0, 0}, -7200},        // before 1970
    };
    const platform::SimulatedClock clock({2026, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.year << "-" << c.local.month << "-" << c.local.day << " "
                                        << c.local.hour << ":" << c.local.minute);
        EXPECT_EQ(clock.FromLocal(c.local), c.utcSeconds * kSecond);
        EXPECT_EQ(clock.ToLocal(c.utcSeconds * kSecond), c.local);
    }
}

TEST_F(BerlinTime, MicrosecondsSurviveTheRoundTripEvenBefore1970) {
    const platform::SystemClock clock;
    const LocalDateTime before{1969, 12, 31, 23, 59, 59, 250000};
    // 23:59:59.25 in Berlin is 22:59:59.25 UTC, which is 3600.75 s before 1970. Going back to
    // local time needs rounding down to second -3601 with 250000 microseconds left over; rounding
    // towards zero would break it.
    EXPECT_EQ(clock.FromLocal(before), -3600 * kSecond - 750000);
    EXPECT_EQ(clock.ToLocal(clock.FromLocal(before)), before);
}

TEST_F(BerlinTime, ShiftingAcrossTheSpringChangeSkipsTheMissingHour) {
    platform::SimulatedClock clock({2026, 3, 29, 1, 30, 0});
    // Shift moves by elapsed time, not by wall-clock fields: an hour after 01:30 is 03:30, as
    // 02:30 does not exist that day.
    clock.Shift(kHour);
    EXPECT_EQ(clock.NowLocal(), (LocalDateTime{2026, 3, 29, 3, 30, 0}));
    // A local day across the change is 23 hours long.
    EXPECT_EQ(clock.FromLocal({2026, 3, 30}) - clock.FromLocal({2026, 3, 29}), 23 * kHour);
}

TEST_F(BerlinTime, TheAutumnChangeRepeatsAnHour) {
    platform::SimulatedClock clock({2026, 10, 25, 1, 30, 0});
    // 01:30 is still summer time, 23:30 UTC. One hour on it is 02:30 at UTC+2, and another hour on
    // it is 02:30 again, now at UTC+1.
    clock.Advance(kHour);
    const LocalDateTime first = clock.NowLocal();
    clock.Advance(kHour);
    EXPECT_EQ(first, (LocalDateTime{2026, 10, 25, 2, 30, 0}));
    EXPECT_EQ(clock.NowLocal(), (LocalDateTime{2026, 10, 25, 2, 30, 0})) << "the same wall time an hour later";
    EXPECT_EQ(clock.FromLocal({2026, 10, 26}) - clock.FromLocal({2026, 10, 25}), 25 * kHour);
}

TEST_F(BerlinTime, SetJumpsToALocalTimeAndFollowsTheZone) {
    platform::SimulatedClock clock({2026, 12, 23, 9, 30, 0});
    const std::int64_t start = clock.NowUtcMicros();
    // Integer division gives 16666 microseconds, about one frame. The clock must add that amount
    // without rounding it.
    clock.Advance(kSecond / 60);
    EXPECT_EQ(clock.NowUtcMicros() - start, kSecond / 60);
    clock.Set({2026, 12, 24, 9, 30, 0});
    // Exactly 24 hours from the start, so Set replaces the time and drops the earlier 16666
    // microseconds.
    EXPECT_EQ(clock.NowUtcMicros() - start, 24 * kHour);
    clock.Shift(-2 * kHour);
    EXPECT_EQ(clock.NowLocal(), (LocalDateTime{2026, 12, 24, 7, 30, 0}));

    // There is no tzset call here on purpose of the check: NowLocal has to notice the new zone by
    // itself. 07:30 in Berlin is 06:30 UTC in winter.
    setenv("TZ", "UTC", 1);
    EXPECT_EQ(clock.NowLocal(), (LocalDateTime{2026, 12, 24, 6, 30, 0})) << "a zone change is seen at once";
}

TEST(SystemClock, ReadsTheRealTime) {
    const platform::SystemClock clock;
    // std::time counts whole seconds, so it may lie up to a second below the real moment. That is
    // why the upper bound adds one second.
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr)) * kSecond;
    const std::int64_t now = clock.NowUtcMicros();
    const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr) + 1) * kSecond;
    EXPECT_GE(now, before);
    EXPECT_LT(now, after);
}

}  // namespace
