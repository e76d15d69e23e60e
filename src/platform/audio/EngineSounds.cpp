// The bus's sounds: the engine drone (a seamless loop the engine channel
// pitches up per gear), the engine winding down, and the brake.
#include "platform/audio/Generators.h"
#include "platform/audio/SynthKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::synth {
namespace {

constexpr int kEngineHarmonics = 32;
constexpr int kPeriodSamples = 2048;

/// Each bus model idles a little higher than the one before, with its own colour.
struct EngineModel {
    double baseHz;
    double tilt;  ///< harmonic n has weight n^-tilt
    std::uint32_t seed;
};

EngineModel ModelOf(int variant) {
    return {44.0 + 2.5 * variant, 0.95 - 0.03 * (variant % 5), 100u + static_cast<std::uint32_t>(variant)};
}

/// Renders the drone at pitch `pitchAt(t)` times the model's base, scaled by
/// `levelAt(t)`. With `loop`, every part repeats exactly after out.size()
/// samples (the base must then fit a multiple of 4 periods into the clip).
template <typename Pitch, typename Level>
void RenderEngine(std::span<float> out, const EngineModel& model, bool loop, Pitch pitchAt, Level levelAt) {
    // One period of the harmonic tone, read with interpolation: far cheaper
    // than 32 sines a sample, which would slow the game's start on phones.
    std::vector<float> period(kPeriodSamples + 1);
    Noise phases(model.seed);
    for (int h = 0; h < kEngineHarmonics; ++h) {
        const double n = h + 1.0;
        const double weight = std::pow(n, -model.tilt) * (h % 2 == 0 ? 1.0 : 0.6);  // odd harmonics lead: a firing engine
        const double offset = kPi * (phases.Next() + 1.0);
        for (int i = 0; i < kPeriodSamples; ++i) {
            period[i] += static_cast<float>(weight * std::sin(n * kTwoPi * i / kPeriodSamples + offset));
        }
    }
    period[kPeriodSamples] = period[0];

    // Low rumble; a loop filters its noise twice so the end leads into the start.
    std::vector<float> rumble(out.size());
    OnePole first(240.0), second(240.0);
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass) {
        Noise noise(model.seed * 7919u);
        for (float& r : rumble) r = second.Step(first.Step(noise.Next()));
    }

    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double at = std::fmod(phase, kTwoPi) / kTwoPi * kPeriodSamples;
        const auto index = std::min(static_cast<std::size_t>(at), std::size_t{kPeriodSamples - 1});
        const double frac = at - static_cast<double>(index);
        const double tone = period[index] + frac * (period[index + 1] - period[index]);
        const double pulse = 0.5 + 0.5 * std::sin(phase);
        const double chug = 1.0 + 0.2 * std::sin(phase / 4.0 + 1.0);  // uneven cylinders
        const double s = 0.35 * tone * chug + 6.0 * rumble[i] * pulse * pulse;
        out[i] = static_cast<float>(std::tanh(1.4 * s) * levelAt(t));
        phase += kTwoPi * model.baseHz * pitchAt(t) / kRate;
    }
}

}  // namespace

void EngineHum(std::span<float> out, int variant) {
    EngineModel model = ModelOf(variant);
    model.baseHz = LoopHz(model.baseHz, TimeOf(out.size()), 4);
    RenderEngine(out, model, true, [](double) { return 1.0; }, [](double) { return 1.0; });
}

void SlowDown(std::span<float> out, int variant) {
    const double length = TimeOf(out.size());
    RenderEngine(
        out, ModelOf(variant), false, [](double t) { return 0.55 + 0.45 * std::exp(-t / 0.7); },
        [length](double t) { return std::pow(1.0 - t / length, 1.5); });
}

void Brake(std::span<float> out, int variant) {
    Noise noise(200u + static_cast<std::uint32_t>(variant));
    Svf body, air;
    OnePole wobble(9.0), chatter(23.0);
    const double squealHz = 2300.0 + 120.0 * variant;
    constexpr double kSquealEnds = 0.55, kAirStarts = 0.62;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // Slow random wobble and fast chatter: rubber skipping on tarmac.
        const double w = 25.0 * wobble.Step(noise.Next());
        const double c = 25.0 * chatter.Step(noise.Next());
        const double hz = squealHz * std::pow(2.0, (-1.5 * std::min(t / 0.8, 1.0) + 0.4 * w) / 12.0);
        double squealEnv = std::min(1.0, t / 0.03) * std::clamp(0.75 + 0.25 * c, 0.0, 1.0);
        if (t > kSquealEnds) squealEnv *= std::exp(-(t - kSquealEnds) / 0.08);
        const double squeal = std::sin(phase) + 0.25 * std::sin(2.0 * phase);
        const double hiss = body.Step(noise.Next(), hz, 3.0).band;
        // The air brake lets go with a "pssht" once the bus stands.
        const double airEnv = t < kAirStarts ? 0.0 : std::min(1.0, (t - kAirStarts) / 0.01) * std::exp(-(t - kAirStarts) / 0.14);
        const double pssht = air.Step(noise.Next(), 4500.0, 0.7).high;
        out[i] = static_cast<float>(squealEnv * (0.5 * squeal + 0.4 * hiss) + 0.6 * airEnv * pssht);
        phase += kTwoPi * hz / kRate;
    }
}

}  // namespace platform::synth
