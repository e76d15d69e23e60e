#include "engine/ExactMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine::exact;

// Our own functions agree with the C library's to within a few units of the
// double's last place, and exactly at the points a game relies on.
TEST(ExactMath, AgreesWithTheCLibraryOverTheAnglesAGameUses) {
    for (double x = -20.0; x <= 20.0; x += 0.0137) {
        EXPECT_NEAR(Sin(x), std::sin(x), 4e-16) << x;
        EXPECT_NEAR(Cos(x), std::cos(x), 4e-16) << x;
        EXPECT_NEAR(Atan(x), std::atan(x), 4e-16) << x;
        for (double y : {-3.0, -0.5, 0.0, 0.25, 7.0}) EXPECT_NEAR(Atan2(y, x), std::atan2(y, x), 8e-16) << y << ", " << x;
    }
    for (double x = -1.0; x <= 1.0; x += 0.001) EXPECT_NEAR(Asin(x), std::asin(x), 2e-15) << x;
    // As floats (what the logic keeps) they are the double library's rounded,
    // which the float library (sinf) does not always give.
    int differing = 0;
    for (float a = -7.0f; a <= 7.0f; a += 0.001f) {
        const double x = a;
        differing += static_cast<float>(Sin(x)) != static_cast<float>(std::sin(x)) ||
                     static_cast<float>(Cos(x)) != static_cast<float>(std::cos(x));
    }
    EXPECT_LE(differing, 2);
}

TEST(ExactMath, QuadrantsAxesAndEdges) {
    const double pi = 3.14159265358979323846;
    struct Case {
        double got, want;
    } cases[] = {
        {Sin(0.0), 0.0},          {Cos(0.0), 1.0},           {Atan2(0.0, 0.0), 0.0},
        {Atan2(1.0, 0.0), pi / 2}, {Atan2(-1.0, 0.0), -pi / 2}, {Atan2(0.0, -1.0), pi},
        {Atan2(-1e-300, -1.0), -pi}, {Asin(1.0), pi / 2},      {Asin(-1.0), -pi / 2},
        {Asin(1.5), pi / 2},      {Atan(1.0), pi / 4},       {Atan(-1e300), -pi / 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-15);
    EXPECT_TRUE(std::isnan(Sin(INFINITY)));
    EXPECT_TRUE(std::isnan(Atan2(NAN, 1.0)));
}

}  // namespace
