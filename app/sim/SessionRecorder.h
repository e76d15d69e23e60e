// Records a played session as a brellow-sim script, so a bug report is one
// file: the store's contents at the start (`store set` lines, raw `store
// tamper` lines for what the game keeps unprotected), the clock and the
// seed, then every input the back end fed in, between the frames it came
// before, and every frame's time step. `brellow-sim FILE` replays it frame
// for frame: the same dump, the same trace.
//
// The front end owns the frame loop and calls Frame before each frame; the
// recorder hears the input as the scene's InputObserver. Per frame it
// formats into a fixed buffer: nothing is allocated.
#pragma once

#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "engine/services/RewardedVideoService.h"
#include "game/core/PrefsKeys.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace sim {

/// What a session starts from, besides the store.
struct RecordingStart {
    engine::LocalDateTime clock;   ///< the wall clock, to the second
    int utcOffsetMinutes = 0;      ///< of the player's time zone, noted for the replay
    std::uint64_t seed = 1;        ///< of the session's random generator
    bool videoReady = true;        ///< whether the stand-in has a video to show
    engine::ShowResult videoOutcome = engine::ShowResult::Finished;  ///< how its videos end
    double videoSeconds = 0;       ///< the stand-in video's length
    double videoSkipSeconds = 5;   ///< and when its skip button shows
    bool vibrates = true;          ///< whether the device can vibrate (most browsers cannot)
    std::string_view origin;       ///< "the desktop window", "the browser"
};

class SessionRecorder final : public engine::InputObserver {
public:
    /// Receives the script's text as it is made, in pieces of whole lines.
    using Writer = std::function<void(std::string_view text)>;

    explicit SessionRecorder(Writer write) : write_(std::move(write)) {}

    /// Writes the set-up: call before the game starts on `store`, whose
    /// protected values are checked with `keys`.
    void Begin(engine::PreferenceStore& store, const brellow::PrefsKeys& keys, const RecordingStart& start);
    /// A frame of `seconds` is about to run (after its input was fed).
    void Frame(double seconds);
    /// The app was paused (it saves).
    void Pause();
    /// The app resumes after `secondsAway` whole seconds of wall clock; the
    /// front end has moved the game's clock on by as much.
    void Resume(std::int64_t secondsAway);
    /// The window (or the page's drawing buffer) is `width` x `height`
    /// pixels, at the start and after each resize: the shape the UI's canvas
    /// is fitted to. Written only when it changed.
    void Size(int width, int height);
    /// The app quit (the page went) and, later, started cold again.
    void Quit();
    void Start();
    /// The session ends: the replay dumps the final state here, then quits.
    void End();
    /// Writes what is held back (a run of equal steps, a move), so the text
    /// so far is a whole script up to this moment; the session goes on.
    void Flush();

    void OnPointer(PointerEvent event, engine::Vec2 position) override;
    void OnKey(engine::Key key, bool down) override;

private:
    void FlushSteps();
    void FlushMove();
    /// Writes the line in buffer_[0, length) and a line break.
    void WriteLine(std::size_t length);
    /// Appends `text` to the line being built in buffer_ at `at`; returns the new length.
    std::size_t Append(std::size_t at, std::string_view text);
    std::size_t Append(std::size_t at, double value);
    std::size_t Append(std::size_t at, float value);
    std::size_t Append(std::size_t at, long long value);

    Writer write_;
    std::array<char, 160> buffer_{};
    double stepSeconds_ = 0;
    long long stepCount_ = 0;       // frames of stepSeconds_ not yet written
    bool pointerHeld_ = false;
    bool movePending_ = false;      // moves of a held pointer are written once per frame, the last one
    engine::Vec2 move_;
    int width_ = 0, height_ = 0;    // the last size written
    bool ended_ = false;
};

}  // namespace sim
