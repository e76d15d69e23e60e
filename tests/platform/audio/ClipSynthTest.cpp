/*
 * Synthesizes the clips of the built-in table and judges them by measuring their samples. A
 * parameterized suite runs the same checks on each clip: length, repeatability, loudness, offset
 * and clean edges. Separate tests cover the lookup by name and compare clips with each other or
 * one part of a clip with another. Levels are taken as fractions of 16-bit full scale, so the
 * limits do not depend on the sample format.
 */
#include "platform/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace platform {
// Names the clip in failure messages instead of dumping its bytes.
void PrintTo(const ClipInfo& clip, std::ostream* out) { *out << clip.name; }
}  // namespace platform

namespace {

using platform::ClipInfo;
using platform::Clips;
using Pcm = std::vector<std::int16_t>;

constexpr double kFullScale = 32767.0;

// Squares are summed in double, because a long clip's sum would overflow an int. The window must
// not be empty, since its length is the divisor. A steady 3277 gives about 0.1.
double Rms(const Pcm& pcm, std::size_t first, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i) sum += double(pcm[i]) * pcm[i];
    return std::sqrt(sum / double(count)) / kFullScale;
}

/// Root mean square of the sample-to-sample steps.
double StepRms(const std::vector<float>& pcm) {
    double sum = 0.0;
    for (std::size_t i = 1; i < pcm.size(); ++i) sum += double(pcm[i] - pcm[i - 1]) * (pcm[i] - pcm[i - 1]);
    // There is one step fewer than there are samples, so at least two samples are needed.
    return std::sqrt(sum / double(pcm.size() - 1));
}

std::size_t ZeroCrossings(const Pcm& pcm, std::size_t first, std::size_t count) {
    std::size_t n = 0;
    // Counts changes of sign, with zero taken as positive: 5, 0, -3, 4 gives two, at 0 to -3 and
    // at -3 to 4.
    for (std::size_t i = first + 1; i < first + count; ++i) n += (pcm[i - 1] < 0) != (pcm[i] < 0) ? 1 : 0;
    return n;
}

class EveryClip : public testing::TestWithParam<ClipInfo> {};

TEST_P(EveryClip, LastsAsLongAsItSaysAndIsTheSameEachTime) {
    const ClipInfo& clip = GetParam();
    const Pcm pcm = platform::SynthesizeClip(clip);
    EXPECT_EQ(pcm.size(), platform::SampleCount(clip));
    // A clip is a whole number of samples, so its real length may differ from the table's by up to
    // one sample period.
    EXPECT_NEAR(platform::ClipSeconds(clip), clip.seconds, 1.0 / platform::kClipSampleRate);
    EXPECT_EQ(pcm, platform::SynthesizeClip(clip));
}

TEST_P(EveryClip, IsAudibleWithoutClippingOrOffset) {
    const Pcm pcm = platform::SynthesizeClip(GetParam());
    ASSERT_FALSE(pcm.empty());
    int loudest = 0;
    double mean = 0.0;
    for (const std::int16_t s : pcm) {
        // Taken as int, -32768 has the absolute value 32768, so a sample at the negative limit
        // fails the clipping check below as well.
        loudest = std::max(loudest, std::abs(int(s)));
        mean += s;
    }
    mean /= double(pcm.size()) * kFullScale;
    EXPECT_GT(Rms(pcm, 0, pcm.size()), 0.03) << "too quiet";
    // The extra 1 leaves room for rounding: a peak of 0.5 is 16383.5, which rounds to 16384, so
    // 16385 still passes.
    EXPECT_LE(loudest, std::lround(GetParam().peak * kFullScale) + 1) << "louder than its peak";
    EXPECT_LT(loudest, 32767) << "clipped";
    EXPECT_LT(std::fabs(mean), 0.01) << "DC offset clicks when the clip starts and stops";
}

TEST_P(EveryClip, StartsAndEndsWithoutAClick) {
    const ClipInfo& clip = GetParam();
    const Pcm pcm = platform::SynthesizeClip(clip);
    ASSERT_GT(pcm.size(), 2u);
    EXPECT_LT(std::abs(pcm.front()), 0.02 * kFullScale);
    if (clip.loops) {
        // The generator's own wrap, before the clip is turned to start at a
        // zero crossing, looks like any step inside.
        std::vector<float> raw(pcm.size(), 0.0f);
        clip.generate(raw, clip.variant);
        // First minus last is the step heard each time the loop starts over; up to twice the
        // typical step inside the clip passes.
        EXPECT_LE(std::fabs(raw.front() - raw.back()), 2.0 * StepRms(raw));
    } else {
        EXPECT_LT(std::abs(pcm.back()), 0.01 * kFullScale);
    }
}

// The clip's name becomes part of the test's name, for which GoogleTest wants unique names of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, EveryClip, testing::ValuesIn(Clips().begin(), Clips().end()),
                         [](const testing::TestParamInfo<ClipInfo>& info) { return std::string(info.param.name); });

TEST(ClipTable, NamesAreUniqueAndFoundWithTheirLengths) {
    const auto lengths = platform::ClipLengths();
    // The lengths are keyed by name, so two clips sharing a name would leave fewer entries than
    // clips.
    EXPECT_EQ(lengths.size(), Clips().size());
    for (std::size_t i = 0; i < Clips().size(); ++i) {
        const ClipInfo& clip = Clips()[i];
        EXPECT_EQ(platform::FindClip(clip.name), int(i)) << clip.name;
        EXPECT_EQ(lengths.at(std::string(clip.name)), platform::ClipSeconds(clip)) << clip.name;
    }
    EXPECT_EQ(platform::FindClip("no_such_clip"), -1);
    EXPECT_EQ(platform::FindClip(""), -1);
}

TEST(ClipTable, EveryBusModelSoundsDifferent) {
    for (const char* kind : {"_engine", "_brake"}) {
        // A set of whole sample vectors: two buses with identical sound collapse into one entry
        // and the count falls below ten.
        std::set<Pcm> distinct;
        for (int bus = 1; bus <= 10; ++bus) {
            char name[32];
            std::snprintf(name, sizeof name, "bus%02d%s", bus, kind);
            const int index = platform::FindClip(name);
            ASSERT_GE(index, 0) << name;
            distinct.insert(platform::SynthesizeClip(Clips()[std::size_t(index)]));
        }
        EXPECT_EQ(distinct.size(), 10u) << kind;
    }
}

TEST(ClipTable, SlowDownWindsTheEngineDown) {
    const int index = platform::FindClip("bus_slow_down");
    ASSERT_GE(index, 0);
    const Pcm pcm = platform::SynthesizeClip(Clips()[std::size_t(index)]);
    // Rounded down, so up to three samples at the very end go unmeasured: for 10 samples the
    // windows are 0 to 1 and 6 to 7.
    const std::size_t quarter = pcm.size() / 4;
    // Falling pitch: fewer zero crossings and less level at the end than at the start.
    EXPECT_LT(ZeroCrossings(pcm, 3 * quarter, quarter), 0.8 * ZeroCrossings(pcm, 0, quarter));
    EXPECT_LT(Rms(pcm, 3 * quarter, quarter), 0.5 * Rms(pcm, 0, quarter));
}

}  // namespace
