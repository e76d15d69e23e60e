// A front end's session under recording (brellow --record, the page's
// ?record): the game runs on a frame-driven clock that starts at the real
// time to the second and jumps by whole seconds spent paused, with a seed
// the recording names, so everything the game reads is in the script.
#pragma once

#include "sim/SessionRecorder.h"

#include "engine/Scene.h"
#include "platform/common/FrameClock.h"
#include "platform/services/LocalServices.h"

#include <cstdint>

namespace sim {

/// Minutes the local fields `local` are ahead of UTC at `utcMicros` (a recording's header names the zone).
[[nodiscard]] int UtcOffsetMinutes(const engine::LocalDateTime& local, std::int64_t utcMicros);

class RecordedSession {
public:
    /// `realClock` (kept) gives the start, the time zone and the time spent
    /// paused; the script goes to `write`.
    RecordedSession(const engine::WallClock& realClock, SessionRecorder::Writer write);

    /// The clock the game must run on.
    [[nodiscard]] engine::WallClock& clock() { return clock_; }
    /// The seed the game's generator must start from.
    [[nodiscard]] std::uint64_t seed() const { return seed_; }
    /// Games started so far in the session (the trace's and the dump's `session`).
    [[nodiscard]] int games() const { return games_; }

    /// Before the game starts on `store`: writes the set-up, the stand-in
    /// video's timings and whether the device vibrates included. `origin` names the front end ("the desktop window").
    void Begin(engine::PreferenceStore& store, const brellow::PrefsKeys& keys, platform::LocalServices& services,
               std::string_view origin);
    /// The game has started: its input is recorded from now on.
    void Attach(engine::Scene& scene);
    /// Call before each frame with its time step; moves the clock on.
    void Frame(double seconds);
    /// The size the front end fits the UI's canvas to (the window's, the
    /// page's drawing buffer's): at the start and after each resize.
    void Resized(int width, int height) { recorder_.Size(width, height); }
    /// The game has just paused.
    void Paused();
    /// While paused, before anything may resume the game: the clock catches
    /// up with the whole seconds spent away, so a resume reads it.
    void CatchUp();
    /// The game has just resumed.
    void Resumed();
    /// The game quit (its scene is gone) and, later, started cold again.
    void Quit();
    void Restarted(engine::Scene& scene);
    /// The session is over: the replay dumps its state here. Idempotent.
    void End();
    /// Writes what the recorder holds back, the session going on (SessionRecorder::Flush).
    void Flush() { recorder_.Flush(); }

private:
    const engine::WallClock& realClock_;
    platform::FrameClock clock_;
    std::uint64_t seed_;
    SessionRecorder recorder_;
    engine::Scene* scene_ = nullptr;
    int games_ = 0;
    std::int64_t pausedAtReal_ = 0;
    std::int64_t pausedAtClock_ = 0;
};

}  // namespace sim
