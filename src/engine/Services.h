// What a scene needs from its platform, handed in by the back end. Every
// pointer outlives the scene; any may be null where a test needs none.
#pragma once

#include <string_view>

namespace engine {

class PreferenceStore;
class WallClock;
class Random;
class AudioOutput;

/// Receives one line per notable event (the headless runner's --trace).
class EventRecorder {
public:
    virtual ~EventRecorder() = default;
    virtual void Record(std::string_view kind, std::string_view name) = 0;
    virtual void Record(std::string_view kind, std::string_view name, double value) = 0;
    /// A clip started on `channel` (the audio source's object) at that pitch
    /// and volume (0..1, a one-shot's scale applied); by default the plain
    /// "sound" event.
    virtual void RecordSound(std::string_view clip, std::string_view channel, float pitch, float volume) {
        (void)channel, (void)pitch, (void)volume;
        Record("sound", clip);
    }
};

/// The application around the game: frame rate, screen sleep, quitting,
/// opening addresses, screen capture.
class Application {
public:
    virtual ~Application() = default;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual void SetScreenSleep(bool allowed) = 0;
    /// Asks the platform to close the game after this frame.
    virtual void Quit() = 0;
    virtual void OpenUrl(std::string_view url) = 0;
    /// Saves the next drawn frame as an image file.
    virtual void CaptureScreenshot(std::string_view fileName) = 0;
};

struct Services {
    PreferenceStore* store = nullptr;
    WallClock* clock = nullptr;
    Random* random = nullptr;
    AudioOutput* audio = nullptr;
    EventRecorder* recorder = nullptr;
    Application* application = nullptr;
};

}  // namespace engine
