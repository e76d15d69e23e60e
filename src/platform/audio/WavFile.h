// Writes clips as WAV files for listening to them outside the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

/// Writes 16-bit mono PCM at `sampleRate` to `path` (replaced if present).
/// Returns false, with the file left incomplete or absent, when it cannot be written.
[[nodiscard]] bool WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate);

}  // namespace platform
