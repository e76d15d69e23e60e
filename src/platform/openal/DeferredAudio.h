// The game's sound, opened when the front end says: after the first frame on
// the desktop (opening the device is a few per cent of a start), at the first
// user gesture in a browser (a Web Audio context costs a start 10 to 40 ms,
// and the browser keeps it silent until a gesture anyway). Until then nothing
// sounds; a looping channel started before (the music) starts when the
// output opens. Without a device the output says so once and stays silent.
#pragma once

#include "platform/openal/OpenAlAudio.h"

#include <memory>
#include <vector>

namespace platform {

class DeferredAudio final : public engine::AudioOutput {
public:
    /// Opens the output the first time (`deviceName` null: the system's
    /// default); later calls do nothing.
    void Open(const char* deviceName = nullptr);
    [[nodiscard]] bool opened() const { return output_ != nullptr; }

    void Play(engine::AudioSource& source) override;
    void Stop(engine::AudioSource& source) override;
    void PlayOneShot(engine::AudioSource& source, std::string_view clip, float volumeScale) override;
    void Changed(engine::AudioSource& source) override;
    void Release(engine::AudioSource& source) override;
    [[nodiscard]] float ClipLength(std::string_view clip) const override;

private:
    void Forget(const engine::AudioSource& source);

    std::unique_ptr<OpenAlAudio> output_;
    std::vector<engine::AudioSource*> waiting_;  // looping channels started before Open
};

}  // namespace platform
