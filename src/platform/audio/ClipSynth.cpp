/*
 * Generates 16-bit PCM for the clips in one fixed table and answers lookups of their names and
 * lengths. SynthesizeClip sizes a zeroed float buffer, lets the clip's generator fill it, prepares
 * the ends according to whether it loops, and only then scales to the clip's peak. Sample counts
 * drive both the buffer and the reported length, so the two agree.
 */
#include "platform/audio/ClipSynth.h"

#include "platform/audio/Generators.h"
#include "platform/audio/SynthKit.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

using namespace synth;

// Names are the ones assets/data/sounds.json uses.
constexpr ClipInfo kClips[] = {
    {"ui_button", 0.12f, false, 0.6f, Click, 0},
    {"coin_collected", 0.8f, false, 0.7f, Coin, 0},
    {"add_passenger", 0.35f, false, 0.7f, AddPassenger, 0},
    {"level_up", 1.4f, false, 0.8f, LevelUp, 0},
    {"game_over", 1.8f, false, 0.8f, GameOver, 0},
    {"game_complete", 2.2f, false, 0.8f, Complete, 0},
    {"gear_changed", 0.4f, false, 0.8f, GearChange, 0},
    {"nos_boost", 1.2f, false, 0.8f, Boost, 0},
    {"music_theme", 16.0f, true, 0.7f, MusicLoop, 0},
    {"bus_engine_default", 2.5f, true, 0.6f, EngineHum, 0},
    {"bus_brake_default", 1.1f, false, 0.7f, Brake, 0},
    {"bus_slow_down", 2.0f, false, 0.6f, SlowDown, 0},
    {"bus01_engine", 2.5f, true, 0.6f, EngineHum, 1},
    {"bus02_engine", 2.5f, true, 0.6f, EngineHum, 2},
    {"bus03_engine", 2.5f, true, 0.6f, EngineHum, 3},
    {"bus04_engine", 2.5f, true, 0.6f, EngineHum, 4},
    {"bus05_engine", 2.5f, true, 0.6f, EngineHum, 5},
    {"bus06_engine", 2.5f, true, 0.6f, EngineHum, 6},
    {"bus07_engine", 2.5f, true, 0.6f, EngineHum, 7},
    {"bus08_engine", 2.5f, true, 0.6f, EngineHum, 8},
    {"bus09_engine", 2.5f, true, 0.6f, EngineHum, 9},
    {"bus10_engine", 2.5f, true, 0.6f, EngineHum, 10},
    {"bus01_brake", 1.1f, false, 0.7f, Brake, 1},
    {"bus02_brake", 1.1f, false, 0.7f, Brake, 2},
    {"bus03_brake", 1.1f, false, 0.7f, Brake, 3},
    {"bus04_brake", 1.1f, false, 0.7f, Brake, 4},
    {"bus05_brake", 1.1f, false, 0.7f, Brake, 5},
    {"bus06_brake", 1.1f, false, 0.7f, Brake, 6},
    {"bus07_brake", 1.1f, false, 0.7f, Brake, 7},
    {"bus08_brake", 1.1f, false, 0.7f, Brake, 8},
    {"bus09_brake", 1.1f, false, 0.7f, Brake, 9},
    {"bus10_brake", 1.1f, false, 0.7f, Brake, 10},
};

/// Ramps the first and last few milliseconds of a one-shot so it never starts or ends with a click.
void FadeEnds(std::span<float> pcm) {
    // At 22050 samples a second the ramps are 44 and 132 samples; the limit of half the size keeps
    // each ramp within its own half of a very short clip.
    const std::size_t in = std::min(SampleOf(0.002), pcm.size() / 2);
    const std::size_t out = std::min(SampleOf(0.006), pcm.size() / 2);
    for (std::size_t i = 0; i < in; ++i) pcm[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) pcm[pcm.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

/// Removes a loop's offset and starts it at the quietest rising zero crossing
/// of its first 20 ms, so playback starts without a click; a seamless loop
/// stays seamless when rotated.
void PrepareLoop(std::span<float> pcm) {
    // The buffer must not be empty, as the mean divides by its size; SynthesizeClip returns early
    // in that case.
    double mean = 0.0;
    for (const float s : pcm) mean += s;
    mean /= static_cast<double>(pcm.size());
    // Done before the search, because shifting the samples moves the places where they cross zero.
    for (float& s : pcm) s -= static_cast<float>(mean);

    const std::size_t limit = std::min(SampleOf(0.02), pcm.size());
    std::size_t best = 0;
    // The present start is the level to beat; when no crossing is quieter, best stays 0 and
    // nothing is rotated.
    float bestLevel = std::fabs(pcm[0]);
    for (std::size_t i = 1; i < limit; ++i) {
        // The louder sample on either side counts: a step from -0.02 to 0.01 has level 0.02.
        const float level = std::max(std::fabs(pcm[i - 1]), std::fabs(pcm[i]));
        if (pcm[i - 1] < 0.0f && pcm[i] >= 0.0f && level < bestLevel) {
            best = i;
            bestLevel = level;
        }
    }
    std::rotate(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(best), pcm.end());
}

}  // namespace

std::span<const ClipInfo> Clips() { return kClips; }

int FindClip(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kClips); ++i) {
        if (kClips[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::size_t SampleCount(const ClipInfo& clip) { return SampleOf(clip.seconds); }

float ClipSeconds(const ClipInfo& clip) {
    return static_cast<float>(static_cast<double>(SampleCount(clip)) / kClipSampleRate);
}

std::vector<std::int16_t> SynthesizeClip(const ClipInfo& clip) {
    std::vector<float> pcm(SampleCount(clip), 0.0f);
    clip.generate(pcm, clip.variant);
    if (pcm.empty()) return {};
    if (clip.loops) {
        PrepareLoop(pcm);
    } else {
        FadeEnds(pcm);
    }
    // Measured after the ends are prepared, since removing the offset or fading can change the
    // loudest sample.
    float loudest = 0.0f;
    for (const float s : pcm) loudest = std::max(loudest, std::fabs(s));
    // A peak of 0.6 puts the loudest sample at 19660; a silent clip gets gain 0, which avoids
    // dividing by zero.
    const float gain = loudest > 0.0f ? clip.peak * 32767.0f / loudest : 0.0f;
    std::vector<std::int16_t> samples(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // The limits are symmetric, leaving -32768 unused, and keep the rounded value inside 16
        // bits before the cast.
        samples[i] = static_cast<std::int16_t>(std::clamp(std::lround(pcm[i] * gain), -32767L, 32767L));
    }
    return samples;
}

std::unordered_map<std::string, float> ClipLengths() {
    std::unordered_map<std::string, float> lengths;
    // If a name occurred twice, emplace would keep the first, the same entry FindClip returns.
    for (const ClipInfo& clip : kClips) lengths.emplace(clip.name, ClipSeconds(clip));
    return lengths;
}

}  // namespace platform
