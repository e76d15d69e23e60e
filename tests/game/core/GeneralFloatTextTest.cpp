#include "game/core/GeneralFloatText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(GeneralFloatText, WritesSevenSignificantDigitsLikeTheGeneralFormat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        // Thousandfold values as the tamper check of floats sees them.
        {0.0f, "0"},
        {-0.0f, "0"},
        {1500.0f, "1500"},
        {-1.0f, "-1"},
        {2000.0f, "2000"},
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {100000000.0f, "1E+08"},
        {99999999.0f, "1E+08"},            // the float is 10^8
        {-123456789.0f, "-1.234568E+08"},  // the float is -123456792
        {16777217.0f, "1.677722E+07"},     // the float is 16777216
        {12345685.0f, "1.234569E+07"},     // an exact tie goes away from zero
        {-12345685.0f, "-1.234569E+07"},
        {1234567.5f, "1234568"},
        {3.4028235e38f, "3.402823E+38"},
        // Fractions.
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {123.456f, "123.456"},
        {999999.9375f, "999999.9"},
        {0.0001f, "0.0001"},  // 9.9999997e-05 rounds up into the next decade
        {0.00001f, "1E-05"},
        {-2.5e-7f, "-2.5E-07"},
        {1e-45f, "1.401298E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(brellow::GeneralFloatText(c.value), c.text) << "for " << c.text;
    }
}

}  // namespace
