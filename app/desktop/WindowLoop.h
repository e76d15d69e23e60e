// The window game's loop: the window's events to the game, one frame of the
// host at the game's rate (none while paused, the picture kept), screenshots,
// and the end: the window closed, the game quit, --frames run, the graphics
// context lost.
#pragma once

#include "desktop/DesktopBackEnds.h"
#include "desktop/DesktopOptions.h"

#include "host/GameHost.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/DesktopWindow.h"
#include "render/Renderer.h"

#include <chrono>

namespace desktop {

class WindowLoop {
public:
    /// Every reference is kept for the loop's life.
    WindowLoop(platform::DesktopWindow& window, render::Renderer& renderer, host::GameHost& host, DesktopBackEnds& backEnds,
               const DesktopOptions& options);

    /// Plays until the end; returns the exit code (0, or kExitGraphics when the context was lost).
    [[nodiscard]] int Run();

private:
    using Clock = std::chrono::steady_clock;

    /// The window's events to the game; the recording learns of pauses and resumes.
    void HandleEvents();
    /// One frame of the game, or the kept picture while it is paused.
    void Frame(Clock::time_point now);
    /// After the frame is shown: the first frame's report, the sound opened once the window shows.
    void AfterFirstFrame();

    platform::DesktopWindow& window_;
    render::Renderer& renderer_;
    host::GameHost& host_;
    platform::DesktopApplication& application_;
    platform::DeferredAudio& audio_;
    const DesktopOptions& options_;
    sim::RecordedSession* recording_;
    sim::RunRecorder* runs_;
    platform::ScoreServerClient* scoreServer_;
    std::int64_t pausedAtMicros_ = 0;
    const engine::WallClock* clock_;  // the game's
    sim::TraceWriter* trace_;
    platform::DesktopSession session_;
    int fbWidth_ = 0, fbHeight_ = 0;
    Clock::time_point last_;
    long long frames_ = 0;
    bool firstFrameReported_;
};

}  // namespace desktop
