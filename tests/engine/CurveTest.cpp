/*
 * Evaluates curves at chosen times and compares them with values worked out by hand. The cases
 * form one table of a curve and its samples, and a single loop runs them, naming the case and the
 * time on a mismatch.
 */
#include "engine/Curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using engine::Curve;
using engine::CurveKey;

struct Sample {
    float time;
    float value;
};

struct CurveCase {
    const char* name;
    Curve curve;
    std::vector<Sample> samples;
};

// What a Hermite segment from 0 to 1 becomes when both its slopes are zero. At 0.25 it gives 3/16
// - 2/64 = 0.15625.
float Smoothstep(float t) { return 3 * t * t - 2 * t * t * t; }

TEST(Curve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    const float inf = std::numeric_limits<float>::infinity();
    // A key reads time, value, arriving slope, leaving slope. For the offset keys, time 1.5 lies
    // (1.5 - 1) / 2 = 0.25 into the segment, so the value is 10 + 10 * 0.15625 = 11.5625.
    const CurveCase cases[] = {
        {"linear keys give linear values", Curve::Linear01(),
         {{0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {1, 1}}},
        {"flat tangents give smoothstep", Curve::EaseInOut01(),
         {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {0.1f, Smoothstep(0.1f)}}},
        // Slopes are per second: over a 2 s segment a slope of 1 is still a straight line.
        {"slopes scale with the segment length", Curve({{0, 0, 1, 1}, {2, 2, 1, 1}}),
         {{0.5f, 0.5f}, {1, 1}, {1.5f, 1.5f}}},
        // At the midpoint each tangent weighs 1/8: a slope of 4 lifts it from 0.5 to 1.
        {"a key leaving with a slope", Curve({{0, 0, 0, 4}, {1, 1, 0, 0}}), {{0.5f, 1.0f}, {1, 1}}},
        {"a key arriving with a slope", Curve({{0, 0, 0, 0}, {1, 1, -4, 0}}), {{0.5f, 1.0f}}},
        {"offset keys", Curve({{1, 10, 0, 0}, {3, 20, 0, 0}}),
         {{1.5f, 10 + 10 * Smoothstep(0.25f)}, {2, 15}, {2.5f, 10 + 10 * Smoothstep(0.75f)}}},
        {"three keys pick the right segment", Curve({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}}),
         {{0.5f, 0.5f}, {1, 1}, {1.5f, 0.5f}, {1.75f, 1 - Smoothstep(0.75f)}}},
        {"clamped before the first and after the last key", Curve({{1, 3, 5, 5}, {2, 4, 5, 5}}),
         {{-10, 3}, {0.99f, 3}, {2.01f, 4}, {100, 4}}},
        {"a single key is constant", Curve({{0.5f, 7, 1, 1}}), {{-1, 7}, {0.5f, 7}, {3, 7}}},
        {"an infinite tangent holds the value (a step)", Curve({{0, 1, 0, inf}, {1, 2, 0, 0}}),
         {{0.5f, 1}, {0.99f, 1}, {1, 2}}},
        {"no keys read zero", Curve(), {{0, 0}, {1, 0}}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Sample& s : c.samples) {
            EXPECT_NEAR(c.curve.Evaluate(s.time), s.value, 1e-5f) << "at " << s.time;
        }
    }
}

}  // namespace
