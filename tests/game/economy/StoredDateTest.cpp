#include "game/economy/StoredDate.h"

#include "engine/WallClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using brellow::StoredDate;

constexpr std::int64_t kMicrosAt2024 = 1704067200LL * 1000000;          // 2024-01-01 00:00 UTC
constexpr std::int64_t kMicrosAtYear1 = -62135596800LL * 1000000;       // 0001-01-01 00:00 UTC
constexpr std::int64_t kHalfHour = 30LL * 60 * 1000000;

struct Known {
    const char* what;
    std::int64_t utcMicros;
    const char* text;
};

// Values worked out by hand from the format: ticks | 2^63, as signed decimal.
TEST(StoredDateTest, WritesTheTicksWithTheLocalMarker) {
    const Known cases[] = {
        {"2024-01-01 UTC", kMicrosAt2024, "-8584975396854775808"},
        {"30 min before year 1 (negative count)", kMicrosAtYear1 - kHalfHour, "-4611686036427387904"},
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StoredDate::Write(c.utcMicros), c.text);
        EXPECT_EQ(StoredDate::Read(c.text), c.utcMicros);
    }
}

TEST(StoredDateTest, RoundTripsEveryKindOfMoment) {
    const std::int64_t moments[] = {
        0,                                   // 1970
        kMicrosAt2024 + 123456,              // sub-second part kept to the microsecond
        -1,                                  // just before 1970
        kMicrosAtYear1,                      // tick 0
        kMicrosAtYear1 - kHalfHour,          // negative count (a zone east of UTC at year 1)
        kMicrosAtYear1 - 23LL * 3600 * 1000000,
        253402300799LL * 1000000,            // 9999-12-31 23:59:59 UTC
    };
    for (const std::int64_t m : moments) {
        SCOPED_TRACE(m);
        const std::string text = StoredDate::Write(m);
        EXPECT_EQ(text.front(), '-') << "the local marker makes the value negative";
        EXPECT_EQ(StoredDate::Read(text), m);
    }
}

TEST(StoredDateTest, RefusesTextsThatAreNoStoredDate) {
    const char* texts[] = {
        "",
        "abc",
        "638396640000000000",     // ticks without the local marker (a UTC or unmarked date)
        "-8584975396854775808x",  // trailing junk
        " -8584975396854775808",  // leading space
        "99999999999999999999",   // beyond 64 bits
        "-6067991332854775809",   // marked, but two days after the year 9999
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(StoredDate::Read(text).has_value());
    }
}

TEST(StoredDateTest, MomentsFarOutsideTheYearsOneTo9999AreSavedAsTheNearestEnd) {
    constexpr std::int64_t kDay = 86400000000LL;
    const struct {
        std::int64_t moment;
        std::int64_t saved;
    } cases[] = {
        {std::numeric_limits<std::int64_t>::max(), engine::WallClock::kLatestUtcMicros + kDay},
        {1000000000000000000LL, engine::WallClock::kLatestUtcMicros + kDay},  // about year 33,658
        {std::numeric_limits<std::int64_t>::min(), engine::WallClock::kEarliestUtcMicros - kDay + 1},
        {-1000000000000000000LL, engine::WallClock::kEarliestUtcMicros - kDay + 1},
        {engine::WallClock::kLatestUtcMicros, engine::WallClock::kLatestUtcMicros},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        EXPECT_EQ(StoredDate::Read(StoredDate::Write(c.moment)), c.saved);
    }
}

}  // namespace
