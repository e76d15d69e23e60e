/*
 * Forwards each call to the real output once Open has made one. Before that, Play only notes
 * looping sources in waiting_, and Stop and Release take them off again, so Open starts just those
 * still wanted.
 */
#include "platform/openal/DeferredAudio.h"

#include "platform/audio/ClipSynth.h"

#include <algorithm>

namespace platform {

void DeferredAudio::Open(const char* deviceName) {
    if (output_) return;
    output_ = std::make_unique<OpenAlAudio>(deviceName);
    for (engine::AudioSource* source : waiting_) {
        // A source may have stopped playing while it waited, so its state is asked again here.
        if (source->isPlaying()) output_->Play(*source);
    }
    waiting_.clear();
}

void DeferredAudio::Play(engine::AudioSource& source) {
    if (output_) output_->Play(source);
    // A one-shot clip due before any gesture is better lost than heard late.
    else if (source.loop && std::find(waiting_.begin(), waiting_.end(), &source) == waiting_.end()) waiting_.push_back(&source);
}

void DeferredAudio::Stop(engine::AudioSource& source) {
    // The list holds plain pointers that Open will follow, so a source must leave it before it is
    // destroyed.
    if (output_) output_->Stop(source);
    else Forget(source);
}

void DeferredAudio::PlayOneShot(engine::AudioSource& source, std::string_view clip, float volumeScale) {
    if (output_) output_->PlayOneShot(source, clip, volumeScale);
}

void DeferredAudio::Changed(engine::AudioSource& source) {
    // Nothing needs noting before the output opens, since Open passes the source itself, with its
    // settings of that moment.
    if (output_) output_->Changed(source);
}

void DeferredAudio::Release(engine::AudioSource& source) {
    if (output_) output_->Release(source);
    else Forget(source);
}

float DeferredAudio::ClipLength(std::string_view clip) const {
    // The clips' table answers without a device, as the output itself does.
    const int index = FindClip(clip);
    return index < 0 ? 0.0f : ClipSeconds(Clips()[static_cast<std::size_t>(index)]);
}

void DeferredAudio::Forget(const engine::AudioSource& source) {
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &source), waiting_.end());
}

}  // namespace platform
