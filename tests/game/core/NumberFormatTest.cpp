/*
 * Checks how large numbers are shortened for display: one decimal, cut and not rounded, followed
 * by a suffix for the thousands. Tables of inputs and expected texts cover doubles, digit strings
 * longer than a double can hold, the suffix sequence and the helpers that drop decimals. All tests
 * share one constant formatter. The last one reuses an output string and counts allocations.
 */
#include "game/core/NumberFormat.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct NumberCase {
    double number;
    const char* text;
};

const brellow::NumberFormat kFormat;

TEST(NumberFormat, ShortFormsOfWholeAmountsCutAndNeverRound) {
    // Cutting keeps a number in its own group: 999999 gives 999.9K, where rounding would give
    // 1000.0K. The named suffixes end with Q, and from 1e18 on the letters take over.
    const NumberCase cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.0K"},
        {1999, "1.9K"},
        {12345, "12.3K"},
        {999999, "999.9K"},
        {1000000, "1.0M"},
        {1234567, "1.2M"},
        {123456789, "123.4M"},
        {1000000000, "1.0B"},
        {98765432109, "98.7B"},
        {1999999999999, "1.9T"},
        {999999999999999, "999.9T"},
        {1e15, "1.0Q"},
        {987654321987654321.0, "987.6Q"},
        {1e18, "1.0a"},
        {1e21, "1.0b"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(kFormat.Format(c.number), c.text) << "for " << c.text;
    }
}

TEST(NumberFormat, InputsTheGameNeverPassesStillShowSensibly) {
    // A negative number that cuts to zero loses its sign, and values that are not finite show as
    // 0. The largest double has 309 digits: 102 thousands, 97 after Q, and 97 = 3 * 26 + 19 gives
    // c and s.
    const NumberCase cases[] = {
        {1234.99, "1.2K"},
        {999.99, "999"},
        {0.7, "0"},
        {-0.4, "0"},
        {-5, "-5"},
        {-1234, "-1.2K"},
        {-999999.9, "-999.9K"},
        {-1e18, "-1.0a"},
        {1e300, "1.0cq"},  // 301 digits: 100 thousands, 95 after Q
        {std::numeric_limits<double>::max(), "179.7cs"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(kFormat.Format(c.number), c.text) << "for " << c.number;
    }
}

TEST(NumberFormat, DigitStringsOfAnyLengthGetTheirSuffix) {
    struct Case {
        std::size_t digits;
        const char* text;
    };
    // The suffix number is (digits - 1) / 3 - 5, cut to a whole number. So 19 digits give 1 and a,
    // 94 give 26 and z, and 2122 give 702 and zz, the last suffix there is.
    const Case cases[] = {
        {16, "1.0Q"}, {18, "100.0Q"}, {19, "1.0a"}, {94, "1.0z"}, {95, "10.0z"}, {97, "1.0aa"}, {172, "1.0az"},
        {175, "1.0ba"}, {2122, "1.0zz"},
    };
    for (const Case& c : cases) {
        const std::string number = "1" + std::string(c.digits - 1, '0');
        EXPECT_EQ(kFormat.FormatNumberString(number), c.text) << c.digits << " digits";
    }
}

TEST(NumberFormat, ProceduralSuffixesRunFromAToZz) {
    struct Case {
        int n;
        const char* suffix;
    };
    // From 27 on there are two letters, both counted from n - 27: for 53 that is 26, so 26 / 26 =
    // 1 gives b and the remainder 0 gives a. Numbers outside 1 to 702 give an empty text.
    const Case cases[] = {{1, "a"},   {2, "b"},   {26, "z"},   {27, "aa"}, {28, "ab"}, {52, "az"},
                          {53, "ba"}, {78, "bz"}, {79, "ca"}, {701, "zy"}, {702, "zz"},
                          // Beyond what any double reaches.
                          {0, ""},    {-1, ""},   {703, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(kFormat.GetProceduralSuffix(c.n), c.suffix) << "n = " << c.n;
    }
}

TEST(NumberFormat, RoundOffDecimalKeepsTheLowerCasedWholePart) {
    struct Case {
        const char* text;
        const char* whole;
    };
    // Everything from the first dot on is dropped, including an exponent, so 1.5E+15 becomes just
    // 1.
    const Case cases[] = {{"123", "123"}, {"123.45", "123"}, {"1.5E+15", "1"}, {"ABC", "abc"},
                          {"", ""},       {".5", ""},        {"7.", "7"},       {"1.2.3", "1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(kFormat.RoundOffDecimal(c.text), c.whole) << "for \"" << c.text << "\"";
    }
}

TEST(NumberFormat, RemoveDecimalsGivesTheExactWholeDigits) {
    // Decimals are cut towards zero, and large values are written without an exponent. The last
    // literal is 2^53 + 1, which a double cannot hold, so it is already ...992 before the call.
    const NumberCase cases[] = {
        {0, "0"}, {123.9, "123"}, {-42.5, "-42"}, {1e15, "1000000000000000"}, {9007199254740993.0, "9007199254740992"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(kFormat.RemoveDecimals(c.number), c.text);
    }
}

TEST(NumberFormat, FormattingIntoAReusedStringDoesNotAllocate) {
    std::string out;
    // The space is reserved before the counter exists, so only allocations made by Format would be
    // counted.
    out.reserve(32);
    const double numbers[] = {0, 999, 12345, 1234567, 1e15, 1e18, -1234, 1e300, std::numeric_limits<double>::max()};
    testing_support::AllocationCounter allocations;
    for (const double number : numbers) kFormat.Format(number, out);
    EXPECT_EQ(allocations.Count(), 0u);
    // Format replaces the old content and does not append, so only the last number remains.
    EXPECT_EQ(out, "179.7cs");
}

}  // namespace
