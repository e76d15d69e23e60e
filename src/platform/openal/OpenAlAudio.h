// Plays the game's audio channels through OpenAL. Only AL 1.1 core calls and
// the basic ALC ones are used, so Emscripten's OpenAL builds it as well.
// Every clip of ClipSynth becomes a buffer when the output opens; each
// AudioSource gets its own OpenAL source, one-shots share a small pool.
// Without a device it says so once and stays silent; ClipLength still answers.
// One instance per process: it keeps its context current.
#pragma once

#include "engine/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class OpenAlAudio final : public engine::AudioOutput {
public:
    /// Opens the output called `deviceName`, or the system's default when null.
    explicit OpenAlAudio(const char* deviceName = nullptr);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    /// False when no device could be opened: every call is then harmless and silent.
    [[nodiscard]] bool HasDevice() const { return context_ != nullptr; }
    /// The OpenAL source that plays `source`, 0 before its first Play (for tests and diagnostics).
    [[nodiscard]] ALuint SourceOf(const engine::AudioSource& source) const;
    /// The pooled source of the latest one-shot, 0 when none or its channel is gone.
    [[nodiscard]] ALuint LatestOneShot() const;
    /// The clip's buffer, made on first ask; 0 for an unknown clip or without a device.
    [[nodiscard]] ALuint BufferOf(std::string_view clip);

    void Play(engine::AudioSource& source) override;
    void Stop(engine::AudioSource& source) override;
    void PlayOneShot(engine::AudioSource& source, std::string_view clip, float volumeScale) override;
    void Changed(engine::AudioSource& source) override;
    void Release(engine::AudioSource& source) override;
    [[nodiscard]] float ClipLength(std::string_view clip) const override;

private:
    /// A pooled source playing a one-shot for `owner` at `owner`'s volume times `scale`.
    struct OneShot {
        ALuint id = 0;
        const engine::AudioSource* owner = nullptr;
        float scale = 1.0f;
    };

    void LoadClips();
    ALuint LoadClip(std::size_t index);
    /// The buffer of `clip`; reports an unknown name once and returns 0.
    [[nodiscard]] ALuint PlayableBuffer(std::string_view clip);
    void StopOneShotsOf(const engine::AudioSource& source, bool forget);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<ALuint> buffers_;  // by index into Clips(); 0 until made, or where making it failed
    std::vector<bool> tried_;
    std::unordered_map<const engine::AudioSource*, ALuint> channels_;
    std::array<OneShot, 8> oneShots_{};
    std::size_t nextOneShot_ = 0;
    std::vector<std::string> reported_;  // unknown clip names already reported
};

}  // namespace platform
