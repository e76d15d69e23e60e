// Audio channels. An AudioSource holds what should sound (clip, volume,
// pitch, loop); the platform's AudioOutput plays it (desktop, web) or
// records it (headless).
#pragma once

#include "engine/Component.h"

#include <string>
#include <string_view>

namespace engine {

class AudioSource;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual void PlayOneShot(AudioSource& source, std::string_view clip, float volumeScale) = 0;
    /// Volume, pitch or enabled state changed while it may be sounding.
    virtual void Changed(AudioSource& source) = 0;
    /// The source is going away: forget it.
    virtual void Release(AudioSource& source) = 0;
    /// Length of a clip in seconds; 0 when unknown.
    [[nodiscard]] virtual float ClipLength(std::string_view clip) const = 0;
};

class AudioSource : public Component {
public:
    void Play();
    void Stop();
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);
    /// True from Play until Stop, or until a non-looping clip has run out.
    [[nodiscard]] bool isPlaying() const;

    void SetClip(std::string_view name) { clip.assign(name.data(), name.size()); }
    void SetVolume(float value);
    void SetPitch(float value);
    [[nodiscard]] float volume() const { return volume_; }
    [[nodiscard]] float pitch() const { return pitch_; }

    std::string clip;
    bool loop = false;
    /// Starts its clip whenever it is enabled (a music channel plays by itself).
    bool playOnAwake = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    [[nodiscard]] AudioOutput* Output() const;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playing_ = false;
    double startedAt_ = 0.0;
};

}  // namespace engine
