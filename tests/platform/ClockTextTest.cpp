/*
 * Checks the two text parsers for clock settings: one turns a local date and time into its fields,
 * the other turns a signed duration into microseconds. Both return an empty result on bad input
 * and put the reason into the error string passed to them. The tests run tables of accepted and
 * rejected texts and compare the messages word for word, so a change of wording in the parser must
 * be repeated here.
 */
#include "platform/headless/ClockText.h"

#include <gtest/gtest.h>

namespace {

using engine::LocalDateTime;
constexpr std::int64_t kSecond = 1'000'000;

TEST(ParseLocalDateTime, AcceptsTheThreeLayouts) {
    struct Case {
        const char* text;
        LocalDateTime expected;
    };
    // Missing time parts become 0. 2000 and 2028 are leap years, so February 29 is accepted in
    // both.
    const Case cases[] = {
        {"2026-12-23T09:30:00", {2026, 12, 23, 9, 30, 0}},
        {"2026-12-23T09:30", {2026, 12, 23, 9, 30, 0}},
        {"2026-12-23", {2026, 12, 23, 0, 0, 0}},
        {"2028-02-29T23:59:59", {2028, 2, 29, 23, 59, 59}},
        {"2000-02-29", {2000, 2, 29}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = platform::ParseLocalDateTime(c.text, error);
        // Stops at a failed parse, because the next line reads the value; the parser's own message
        // is printed with it.
        ASSERT_TRUE(parsed) << c.text << ": " << error;
        EXPECT_EQ(*parsed, c.expected) << c.text;
        // Success must leave the error string empty.
        EXPECT_EQ(error, "") << c.text;
    }
}

TEST(ParseLocalDateTime, SaysWhatIsWrong) {
    struct Case {
        const char* text;
        const char* expectedError;
    };
    const char* layout = "expected a local time as YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, got ";
    // An empty expectation stands for the general layout message, used when the shape of the text
    // is wrong. Texts with the right shape but an impossible value name the field and its range
    // instead. The day range follows the month and year: 1900 is not a leap year, so its February
    // ends at 28.
    const Case cases[] = {
        {"", ""},
        {"2026-12-23 09:30", ""},
        {"2026-12-23T9:30", ""},
        {"2026-12-23T09:30:0", ""},
        {"26-12-23", ""},
        {"2026/12/23", ""},
        {"2026-12-23T09:30:00Z", ""},
        {"2026-13-01", "month 13 is out of range (1-12) in \"2026-13-01\""},
        {"2026-00-01", "month 0 is out of range (1-12) in \"2026-00-01\""},
        {"2026-02-29", "day 29 is out of range (1-28) in \"2026-02-29\""},
        {"1900-02-29", "day 29 is out of range (1-28) in \"1900-02-29\""},
        {"2026-04-31", "day 31 is out of range (1-30) in \"2026-04-31\""},
        {"2026-12-23T24:00", "hour 24 is out of range (0-23) in \"2026-12-23T24:00\""},
        {"2026-12-23T09:60", "minute 60 is out of range (0-59) in \"2026-12-23T09:60\""},
        {"2026-12-23T09:30:60", "second 60 is out of range (0-59) in \"2026-12-23T09:30:60\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::ParseLocalDateTime(c.text, error)) << c.text;
        // The parentheses make a std::string first. Without them, layout and the quote would be
        // two plain pointers, which cannot be added.
        const std::string expected = *c.expectedError ? c.expectedError : layout + ("\"" + std::string(c.text) + "\"");
        EXPECT_EQ(error, expected);
    }
}

TEST(ParseDuration, AddsUpSignedAmounts) {
    struct Case {
        const char* text;
        std::int64_t seconds;
    };
    // The sign covers the whole text: -1d2h3m4s is -(86400 + 7200 + 180 + 4) = -93784 seconds. The
    // last row needs LL because 36500 x 86400 = 3153600000 does not fit into 32 bits.
    const Case cases[] = {
        {"+90m", 90 * 60},
        {"-2h", -2 * 3600},
        {"+1d", 86400},
        {"+30s", 30},
        {"+1h30m", 5400},
        {"-1d2h3m4s", -(86400 + 7200 + 180 + 4)},
        {"+0s", 0},
        {"+36500d", 36500LL * 86400},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = platform::ParseDuration(c.text, error);
        ASSERT_TRUE(parsed) << c.text << ": " << error;
        // The table is in seconds, the result in microseconds.
        EXPECT_EQ(*parsed, c.seconds * kSecond) << c.text;
    }
}

TEST(ParseDuration, SaysWhatIsWrong) {
    struct Case {
        const char* text;
        const char* expectedError;
    };
    // Units must come in falling order, each at most once, which rules out both 30m1h and 1h1h.
    // The two large texts overflow at different points: the first amount is beyond 64 bits by
    // itself, while the second fits as a number of days but not once it is turned into
    // microseconds.
    const Case cases[] = {
        {"90m", "expected a duration with a sign, such as +90m, -2h, +1d or +1h30m, got \"90m\""},
        {"", "expected a duration with a sign, such as +90m, -2h, +1d or +1h30m, got \"\""},
        {"+", "duration \"+\" has no amount"},
        {"+5", "amount 5 in \"+5\" has no unit (d, h, m or s)"},
        {"+1h30", "amount 30 in \"+1h30\" has no unit (d, h, m or s)"},
        {"+h", "missing amount before 'h' in \"+h\""},
        {"+1w", "unknown unit 'w' in \"+1w\" (use d, h, m or s)"},
        {"+1 h", "unknown unit ' ' in \"+1 h\" (use d, h, m or s)"},
        {"+30m1h", "unit 'h' repeated or out of order in \"+30m1h\" (give days, hours, minutes, seconds, each once)"},
        {"+1h1h", "unit 'h' repeated or out of order in \"+1h1h\" (give days, hours, minutes, seconds, each once)"},
        {"+99999999999999999999s", "duration \"+99999999999999999999s\" is too large"},
        {"+999999999999d", "duration \"+999999999999d\" is too large"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::ParseDuration(c.text, error)) << c.text;
        EXPECT_EQ(error, c.expectedError);
    }
}

}  // namespace
