/*
 * Opens a device and context, then maps the game's sources onto OpenAL ones: channels_ holds one
 * per AudioSource, made at its first Play, and oneShots_ is a fixed pool handed round in turn.
 * Both take their sound from buffers_, filled clip by clip on demand. A null context_ marks the
 * silent state, in which the playing calls return early. Sources are keyed by address, so Release
 * must run before an AudioSource goes away.
 */
#include "platform/openal/OpenAlAudio.h"

#include "platform/audio/ClipSynth.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// OpenAL refuses a pitch of 0 or below; the game never wants one.
constexpr float kLowestPitch = 0.01f;

// Sets gain and pitch within what OpenAL accepts. Volume 0.5 with scale 0.8 gives a gain of 0.4,
// and a negative product becomes 0. The scale touches the gain only, never the pitch.
void ApplyLevels(ALuint id, const engine::AudioSource& source, float scale) {
    alSourcef(id, AL_GAIN, std::max(0.0f, source.volume() * scale));
    alSourcef(id, AL_PITCH, std::max(kLowestPitch, source.pitch()));
}

}  // namespace

OpenAlAudio::OpenAlAudio(const char* deviceName) {
    device_ = alcOpenDevice(deviceName);
    if (device_) context_ = alcCreateContext(device_, nullptr);
    // Opening can fail at the device, the context or making it current; the lines below undo
    // whichever steps succeeded and null both pointers, so the destructor has nothing left to
    // close.
    if (!context_ || !alcMakeContextCurrent(context_)) {
        engine::Log::Warning("audio: no sound device could be opened; the game plays without sound");
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
        context_ = nullptr;
        device_ = nullptr;
        return;
    }
    LoadClips();
    for (OneShot& shot : oneShots_) {
        alGenSources(1, &shot.id);
        // A device may offer fewer sources than the pool asks for. Such a slot keeps id 0, and
        // PlayOneShot passes over it when it looks for an idle one.
        if (alGetError() != AL_NO_ERROR) shot.id = 0;
    }
}

OpenAlAudio::~OpenAlAudio() {
    if (!context_) return;
    // AL calls act on the current context, so ours has to be current for the deletions. Sources go
    // before buffers, because OpenAL refuses to delete a buffer still attached to a source.
    alcMakeContextCurrent(context_);
    for (const auto& [source, id] : channels_) alDeleteSources(1, &id);
    for (const OneShot& shot : oneShots_) {
        if (shot.id) alDeleteSources(1, &shot.id);
    }
    for (const ALuint buffer : buffers_) {
        if (buffer) alDeleteBuffers(1, &buffer);
    }
    // The context is detached before it is destroyed, and the device closes last, once no context
    // uses it.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlAudio::LoadClips() {
    // Each clip is made the first time it plays: start-up stays quick, also on phones.
    buffers_.assign(Clips().size(), 0);
    tried_.assign(Clips().size(), false);
}

// Makes the buffer of one clip and stores the result, 0 on failure. The clip is marked as tried
// first, so a failed one is neither synthesized nor reported again.
ALuint OpenAlAudio::LoadClip(std::size_t index) {
    tried_[index] = true;
    const ClipInfo& clip = Clips()[index];
    alGetError();  // start from a clean error state
    const std::vector<std::int16_t> pcm = SynthesizeClip(clip);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        // OpenAL wants the size in bytes: 1000 samples of 16 bits are passed as 2000.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(pcm[0])),
                     kClipSampleRate);
        error = alGetError();
    }
    if (error != AL_NO_ERROR) {
        char line[160];
        std::snprintf(line, sizeof line, "audio: clip \"%.*s\" could not be loaded (OpenAL error 0x%x); it plays silently",
                      static_cast<int>(clip.name.size()), clip.name.data(), static_cast<unsigned>(error));
        engine::Log::Warning(line);
        // The buffer's name may exist although filling it failed, so it is given back here.
        if (buffer && alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    buffers_[index] = buffer;
    return buffer;
}

ALuint OpenAlAudio::SourceOf(const engine::AudioSource& source) const {
    const auto it = channels_.find(&source);
    return it == channels_.end() ? 0 : it->second;
}

ALuint OpenAlAudio::LatestOneShot() const {
    // nextOneShot_ is one past the slot used last. Adding the size before subtracting keeps the
    // unsigned index from wrapping: with 8 slots, 0 leads to slot 7 and 3 to slot 2.
    const OneShot& shot = oneShots_[(nextOneShot_ + oneShots_.size() - 1) % oneShots_.size()];
    return shot.owner ? shot.id : 0;
}

ALuint OpenAlAudio::BufferOf(std::string_view clip) {
    const int index = FindClip(clip);
    if (index < 0 || buffers_.empty()) return 0;  // unknown, or no device
    const auto i = static_cast<std::size_t>(index);
    return tried_[i] ? buffers_[i] : LoadClip(i);  // a load failure is reported once, when first tried
}

ALuint OpenAlAudio::PlayableBuffer(std::string_view clip) {
    // The name is checked first because a 0 from BufferOf can also mean a failed load, which must
    // not be reported as an unknown name.
    if (FindClip(clip) >= 0) return BufferOf(clip);
    if (std::find(reported_.begin(), reported_.end(), clip) == reported_.end()) {
        reported_.emplace_back(clip);
        const std::string line = "audio: no clip called \"" + std::string(clip) + "\"; it plays silently";
        engine::Log::Warning(line);
    }
    return 0;
}

void OpenAlAudio::Play(engine::AudioSource& source) {
    if (!context_) return;
    // One lookup serves both cases: a new entry starts at 0 and gets its source below, and is
    // erased if none can be made, so a later Play tries again.
    auto [it, added] = channels_.try_emplace(&source, 0);
    if (added) {
        alGetError();
        alGenSources(1, &it->second);
        if (alGetError() != AL_NO_ERROR) {
            channels_.erase(it);
            engine::Log::Warning("audio: out of OpenAL sources; a channel plays silently");
            return;
        }
    }
    const ALuint id = it->second;
    alSourceStop(id);  // a playing source may not change its buffer
    const ALuint buffer = PlayableBuffer(source.clip);
    // A buffer of 0 detaches the previous clip, so an unknown or failed one leaves the channel
    // silent instead of replaying the old sound.
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    ApplyLevels(id, source, 1.0f);
    if (buffer) alSourcePlay(id);
}

void OpenAlAudio::Stop(engine::AudioSource& source) {
    if (!context_) return;
    if (const ALuint id = SourceOf(source)) alSourceStop(id);
    // The owner is kept here, so the stopped slots still count as this source's until they are
    // reused or released.
    StopOneShotsOf(source, false);
}

void OpenAlAudio::PlayOneShot(engine::AudioSource& source, std::string_view clip, float volumeScale) {
    if (!context_) return;
    const ALuint buffer = PlayableBuffer(clip);
    if (!buffer) return;
    // Take the next idle pooled source; when all are busy, cut off the oldest.
    std::size_t slot = nextOneShot_;
    // The search starts at nextOneShot_ and wraps. If that is 6, with 6 and 7 playing and 0 idle,
    // it tries 6, 7 and 0, takes slot 0 and moves nextOneShot_ to 1.
    for (std::size_t tried = 0; tried < oneShots_.size(); ++tried) {
        const std::size_t candidate = (nextOneShot_ + tried) % oneShots_.size();
        ALint state = AL_STOPPED;
        if (oneShots_[candidate].id) alGetSourcei(oneShots_[candidate].id, AL_SOURCE_STATE, &state);
        if (oneShots_[candidate].id && state != AL_PLAYING) {
            slot = candidate;
            break;
        }
    }
    OneShot& shot = oneShots_[slot];
    nextOneShot_ = (slot + 1) % oneShots_.size();
    if (!shot.id) return;
    shot.owner = &source;
    shot.scale = volumeScale;
    alSourceStop(shot.id);
    alSourcei(shot.id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(shot.id, AL_LOOPING, AL_FALSE);
    ApplyLevels(shot.id, source, volumeScale);
    alSourcePlay(shot.id);
}

void OpenAlAudio::Changed(engine::AudioSource& source) {
    if (!context_) return;
    if (const ALuint id = SourceOf(source)) {
        alSourcei(id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
        ApplyLevels(id, source, 1.0f);
    }
    for (const OneShot& shot : oneShots_) {
        // The scale stored with the shot is applied again, so a volume change keeps its loudness
        // relative to the channel.
        if (shot.owner == &source) ApplyLevels(shot.id, source, shot.scale);
    }
}

void OpenAlAudio::Release(engine::AudioSource& source) {
    if (!context_) return;
    // Owners are cleared even when the source never had a channel of its own, as one-shots need
    // none; otherwise a new AudioSource at the same address would inherit them.
    StopOneShotsOf(source, true);
    const auto it = channels_.find(&source);
    if (it == channels_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    channels_.erase(it);
}

float OpenAlAudio::ClipLength(std::string_view clip) const {
    const int index = FindClip(clip);
    return index < 0 ? 0.0f : ClipSeconds(Clips()[static_cast<std::size_t>(index)]);
}

void OpenAlAudio::StopOneShotsOf(const engine::AudioSource& source, bool forget) {
    for (OneShot& shot : oneShots_) {
        if (shot.owner != &source) continue;
        alSourceStop(shot.id);
        if (forget) shot.owner = nullptr;
    }
}

}  // namespace platform
