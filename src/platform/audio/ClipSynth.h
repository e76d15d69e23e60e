// The game's sounds, made by code: every clip the sound data can name, as
// deterministic 16-bit mono PCM. Shared by every back end (desktop, web,
// headless), so each knows the same clips and lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

/// Samples per second of every clip: plenty for phone speakers, half the memory of 44.1 kHz.
inline constexpr int kClipSampleRate = 22050;

/// Fills `out` (zeroed, kClipSampleRate samples a second) with a clip in
/// [-1, 1]; `variant` tells models of one kind apart (bus 1..10, 0 default).
using ClipGenerator = void (*)(std::span<float> out, int variant);

struct ClipInfo {
    std::string_view name;
    float seconds;  ///< length as written; the PCM holds round(seconds * rate) samples
    bool loops;     ///< made to wrap without a step (engine hum, music)
    float peak;     ///< loudest sample as a fraction of full scale
    ClipGenerator generate;
    int variant;
};

/// Every clip, in a fixed order. To add one, add a line to its table.
[[nodiscard]] std::span<const ClipInfo> Clips();

/// Index into Clips() of the clip called `name`, or -1.
[[nodiscard]] int FindClip(std::string_view name);

/// Number of samples of `clip`.
[[nodiscard]] std::size_t SampleCount(const ClipInfo& clip);

/// Length of `clip` in seconds, exactly as many as its samples last.
[[nodiscard]] float ClipSeconds(const ClipInfo& clip);

/// The PCM of `clip`: the same samples on every call.
[[nodiscard]] std::vector<std::int16_t> SynthesizeClip(const ClipInfo& clip);

/// Seconds of every clip by name, for back ends that play nothing (headless).
[[nodiscard]] std::unordered_map<std::string, float> ClipLengths();

}  // namespace platform
