// Building blocks of the clip generators: a seeded noise source, filters and
// an enveloped additive tone. Internal to src/platform/audio.
#pragma once

#include "platform/audio/ClipSynth.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kRate = kClipSampleRate;

[[nodiscard]] inline double TimeOf(std::size_t sample) { return static_cast<double>(sample) / kRate; }
[[nodiscard]] inline std::size_t SampleOf(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
[[nodiscard]] inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

/// The frequency nearest `hz` that fits a whole multiple of `cycles` periods
/// into `seconds`, so a loop of that length wraps without a step.
[[nodiscard]] inline double LoopHz(double hz, double seconds, int cycles = 1) {
    const double whole = std::fmax(1.0, std::round(hz * seconds / cycles));
    return whole * cycles / seconds;
}

/// Xorshift noise in [-1, 1): the same seed gives the same clip everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

/// One-pole low-pass.
struct OnePole {
    explicit OnePole(double hz) : a(static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kRate))) {}
    float Step(float x) { return z += a * (x - z); }
    float a;
    float z = 0.0f;
};

/// Trapezoidal state-variable filter: stable at any cutoff, so it can sweep.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out Step(float x, double hz, double q) {
        if (hz != hz_ || q != q_) Tune(hz, q);  // a fixed filter skips the tangent
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
    }

private:
    void Tune(double hz, double q) {
        hz_ = hz;
        q_ = q;
        const double g = std::tan(kPi * std::fmin(hz, kRate * 0.45) / kRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    double hz_ = -1.0, q_ = -1.0;
    double k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Harmonic weights of the tones the clips use.
inline constexpr float kSine[] = {1.0f};
inline constexpr float kSoftSquare[] = {1.0f, 0.0f, 0.3f, 0.0f, 0.15f, 0.0f, 0.08f};
inline constexpr float kPluck[] = {1.0f, 0.45f, 0.25f, 0.12f, 0.06f};
inline constexpr float kBrass[] = {1.0f, 0.7f, 0.5f, 0.35f, 0.25f, 0.15f, 0.1f};
inline constexpr float kHorn[] = {1.0f, 0.5f, 0.3f, 0.2f, 0.1f};

/// An enveloped note: rises over `attack`, decays exponentially with time
/// constant `decay` (0 holds), and fades out over the last `release` seconds.
struct Tone {
    double start = 0.0;
    double length = 0.2;
    double hz = 440.0;
    float amp = 0.5f;
    double decay = 0.0;
    double attack = 0.004;
    double release = 0.02;
    double glideSemitones = 0.0;  ///< pitch change over the whole length
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    std::span<const float> harmonics = kSine;
};

/// Adds `tone` into `out`; with `wrap` what runs past the end continues at
/// the start, as it would sound when the clip loops.
void AddTone(std::span<float> out, const Tone& tone, bool wrap = false);

/// Adds `value` at `index`, wrapping past the end when `wrap`, else dropping it.
inline void AddAt(std::span<float> out, std::size_t index, float value, bool wrap) {
    if (index < out.size()) {
        out[index] += value;
    } else if (wrap) {
        out[index % out.size()] += value;
    }
}

}  // namespace platform::synth
