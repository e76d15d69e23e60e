// Audio of headless runs: nothing sounds; sources are only tracked so the
// game can ask how long a clip plays.
#pragma once

#include "engine/Audio.h"

#include <string>
#include <unordered_map>

namespace platform {

class RecordedAudio final : public engine::AudioOutput {
public:
    /// Lengths in seconds by clip name (from the sound data).
    void SetClipLengths(std::unordered_map<std::string, float> lengths) { lengths_ = std::move(lengths); }

    void Play(engine::AudioSource&) override {}
    void Stop(engine::AudioSource&) override {}
    void PlayOneShot(engine::AudioSource&, std::string_view, float) override {}
    void Changed(engine::AudioSource&) override {}
    void Release(engine::AudioSource&) override {}
    [[nodiscard]] float ClipLength(std::string_view clip) const override;

private:
    std::unordered_map<std::string, float> lengths_;
};

}  // namespace platform
