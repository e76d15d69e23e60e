/*
 * Turns calls on a sound source into events for the scene's recorder and orders for the audio
 * output, which may be absent. The source keeps its own playing flag and start time, so isPlaying
 * gives an answer without an output too. Enabling, disabling and destroying the component pass
 * through the same output.
 */
#include "engine/Audio.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <cmath>

namespace engine {

AudioOutput* AudioSource::Output() const { return scene().services().audio; }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    startedAt_ = scene().time().time;
    scene().RecordSound(clip, gameObject().name(), pitch_, volume_);
    if (AudioOutput* out = Output()) out->Play(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (AudioOutput* out = Output()) out->Stop(*this);
}

// One-shots leave the playing flag alone, so isPlaying says nothing about them.
void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    scene().RecordSound(clipName, gameObject().name(), pitch_, volume_ * volumeScale);
    if (AudioOutput* out = Output()) out->PlayOneShot(*this, clipName, volumeScale);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !isActiveAndEnabled()) return false;
    if (loop) return true;
    const AudioOutput* out = Output();
    // An unknown length is 0, and the source then counts as playing until it is stopped. A known 2
    // s clip at pitch 0.5 lasts 4 s; the floor of 0.01 avoids dividing by zero.
    const float length = out ? out->ClipLength(clip) : 0.0f;
    // A clip's play time stretches with a lower pitch.
    return length <= 0.0f || scene().time().time - startedAt_ < length / std::fmax(std::fabs(pitch_), 0.01f);
}

void AudioSource::SetVolume(float value) {
    volume_ = value;
    if (AudioOutput* out = Output()) out->Changed(*this);
}

void AudioSource::SetPitch(float value) {
    pitch_ = value;
    if (AudioOutput* out = Output()) out->Changed(*this);
}

void AudioSource::OnEnable() {
    if (AudioOutput* out = Output()) out->Changed(*this);
    if (playOnAwake && !clip.empty()) Play();
}

// The flag is cleared, so enabling again brings the sound back just for a source with playOnAwake
// and a clip.
void AudioSource::OnDisable() {
    playing_ = false;
    if (AudioOutput* out = Output()) out->Stop(*this);
}

void AudioSource::OnDestroy() {
    if (AudioOutput* out = Output()) out->Release(*this);
}

}  // namespace engine
