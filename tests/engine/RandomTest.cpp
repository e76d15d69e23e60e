/*
 * Checks the generator against known sequences, then the spread and the bounds of its fractions
 * and ranges. The seeds are fixed, so the statistical limits give the same result on every run.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using engine::Random;

std::vector<std::uint32_t> Draw(Random& random, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextU32());
    return values;
}

TEST(Random, TheSameSeedGivesTheSameSequenceOnEveryPlatform) {
    // xoshiro128** seeded through SplitMix64, from an independent implementation.
    Random one(1);
    EXPECT_EQ(Draw(one, 4), (std::vector<std::uint32_t>{0x650941ba, 0x54d30301, 0x25d2f321, 0x3fabdca9}));
    Random answer(42);
    EXPECT_EQ(Draw(answer, 4), (std::vector<std::uint32_t>{0x69e85a2a, 0xf843fad0, 0x0105185f, 0x8a1f1ea6}));

    Random a(7), b(7), c(8);
    // "a" and "b" share a seed and must agree; "c" differs by one, which must already give another
    // sequence.
    const auto sequence = Draw(a, 1000);
    EXPECT_EQ(sequence, Draw(b, 1000));
    EXPECT_NE(sequence, Draw(c, 1000));
    a.Seed(7);
    EXPECT_EQ(Draw(a, 1000), sequence) << "reseeding restarts the sequence";
}

TEST(Random, ValueIsAnEvenFractionBelowOne) {
    Random random(2024);
    std::array<int, 10> buckets{};
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        // The checks above keep the index within 0 to 9; a value of 1.0 would write past the
        // array.
        ++buckets[static_cast<std::size_t>(v * 10)];
    }
    // Each tenth should get about 10000 draws, and 1000 either way is allowed.
    for (const int count : buckets) EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
}

TEST(Random, RangesStayInsideTheirBounds) {
    Random random(5);
    std::array<int, 4> seen{};
    for (int i = 0; i < 10000; ++i) {
        const int whole = random.Range(1, 5);  // a whole number of seconds from 1 to 4
        ASSERT_GE(whole, 1);
        ASSERT_LT(whole, 5);
        ++seen[static_cast<std::size_t>(whole - 1)];
        const float f = random.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        // The float range may return its upper bound, while the whole-number range above excludes
        // it.
        ASSERT_LE(f, 3.0f);
    }
    // 10000 draws over four values average 2500 each.
    for (const int count : seen) EXPECT_GT(count, 2000);
    EXPECT_EQ(random.Range(3, 3), 3);
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(random.Range(3, 1), 3);
}

}  // namespace
