/*
 * Drives the windowed game: each turn takes the window's events, serves the score server, draws a
 * frame, saves requested screenshots, swaps and sleeps off the rest of the frame's time. The
 * session turns events into pause, resume and close, and the loop reads the scene's paused flag to
 * choose between running a frame and redrawing the old one. Recording, run recorder, trace and
 * score server are optional, so their pointers are tested before use. They get the same frame time
 * as the game, which keeps their account in step with what was played.
 */
#include "desktop/WindowLoop.h"

#include "desktop/ExitCodes.h"
#include "desktop/GameWindow.h"

#include <fstream>
#include <iostream>
#include <thread>

namespace desktop {

namespace {

/// The start-up benchmark compares this with the moment it started the program.
void ReportFirstFrame(const std::string& path) {
    // Uses the system clock, not the loop's steady one, because another process compares the value
    // and a steady clock's starting point means nothing outside.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::ofstream(path) << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << "\n";
}

}  // namespace

// With no report path the first frame counts as already reported, so AfterFirstFrame writes
// nothing.
WindowLoop::WindowLoop(platform::DesktopWindow& window, render::Renderer& renderer, host::GameHost& host,
                       DesktopBackEnds& backEnds, const DesktopOptions& options)
    : window_(window),
      renderer_(renderer),
      host_(host),
      application_(backEnds.application()),
      audio_(backEnds.audio()),
      options_(options),
      recording_(backEnds.session()),
      runs_(backEnds.runs()),
      scoreServer_(backEnds.scoreServer()),
      clock_(backEnds.engine().clock),
      trace_(backEnds.trace()),
      session_(host.scene()),
      firstFrameReported_(options.firstFrameReportPath.empty()) {
    // Two sizes are kept apart: the session and the recording work in window units, the renderer
    // in framebuffer pixels. They differ on high-density screens.
    int windowWidth = 0, windowHeight = 0;
    window_.WindowSize(windowWidth, windowHeight);
    window_.FramebufferSize(fbWidth_, fbHeight_);
    session_.SetWindowSize(windowWidth, windowHeight);
    if (recording_) recording_->Resized(windowWidth, windowHeight);
    renderer_.SetTargetSize(fbWidth_, fbHeight_);
}

int WindowLoop::Run() {
    // Set here and not in the constructor, so time spent before Run does not count in the first
    // frame.
    last_ = Clock::now();
    while (true) {
        if (host_.scene().paused()) {
            // Waiting keeps a paused game from spinning, while the 0.25 limit still lets the loop
            // come round to serve the score server.
            window_.WaitEvents(0.25);
        } else {
            window_.PollEvents();
        }
        HandleEvents();
        if (session_.closeRequested() || application_.quitRequested()) return 0;
        // Answers from the score server, and what is due to be sent, even while paused.
        if (scoreServer_) scoreServer_->Update();

        const auto now = Clock::now();
        Frame(now);
        // Screenshots are read between drawing and swapping, while the back buffer still holds
        // this frame.
        const std::string shot = application_.TakeScreenshotRequest();
        if (!shot.empty()) SaveFrame(shot, fbWidth_, fbHeight_);
        // `frames_` counts played frames only, so redraws during a pause do not use up --frames.
        const bool lastFrame = options_.frames > 0 && frames_ >= options_.frames;
        if (lastFrame && !options_.screenshotPath.empty()) SaveFrame(options_.screenshotPath, fbWidth_, fbHeight_);
        if (!window_.SwapBuffers() || renderer_.contextLost()) {
            std::cerr << "brellow: the graphics context was lost; saving and closing.\n";
            return kExitGraphics;
        }
        AfterFirstFrame();
        if (lastFrame) return 0;

        // Frame pacing: sleep off what is left of the frame at the game's rate.
        const auto budget = std::chrono::duration<double>(1.0 / application_.frameRate());
        // At 60 frames a second the budget is about 16.7 ms: a turn that took 5 ms sleeps about
        // 11.7, and one over budget goes on at once. The swap's own waiting is part of the time
        // spent.
        const auto spent = Clock::now() - now;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
}

void WindowLoop::HandleEvents() {
    engine::Scene& scene = host_.scene();
    platform::WindowEvent event;
    while (window_.NextEvent(event)) {
        // Read anew for each event, because one batch can hold both a pause and a resume.
        const bool wasPaused = scene.paused();
        if (recording_ && wasPaused) recording_->CatchUp();
        session_.Handle(event);
        if (recording_ && scene.paused() != wasPaused) wasPaused ? recording_->Resumed() : recording_->Paused();
        if (runs_ && scene.paused() != wasPaused) {
            if (wasPaused) {
                // The pause's length comes from the wall clock, as no frames run meanwhile, and is
                // cut to whole seconds: from 10,000,000 to 12,700,000 microseconds gives 2.
                runs_->Resumed((clock_->NowUtcMicros() - pausedAtMicros_) / 1'000'000);
            } else {
                runs_->Paused();
                pausedAtMicros_ = clock_->NowUtcMicros();
            }
        }
        if (event.type == platform::WindowEvent::Type::Resized) {
            if (recording_) recording_->Resized(event.width, event.height);
            fbWidth_ = event.fbWidth;
            fbHeight_ = event.fbHeight;
            renderer_.SetTargetSize(fbWidth_, fbHeight_);
        }
    }
}

void WindowLoop::Frame(Clock::time_point now) {
    engine::Scene& scene = host_.scene();
    if (scene.paused()) {
        // Keep the window's picture while the game waits; no time passes.
        renderer_.Draw(scene, 0);
    } else {
        const double delta = std::chrono::duration<double>(now - last_).count();
        // The recorders and the trace are told of the frame before the host runs it, all with the
        // same `delta`.
        if (recording_) recording_->Frame(delta);
        if (runs_) runs_->Frame(delta);
        if (trace_) trace_->BeginFrame(1, scene, delta);  // the window plays one game
        host_.RunFrame(delta);
        ++frames_;
    }
    // Moves on during a pause too, so the first delta after a resume reaches back only to the last
    // paused redraw, not to the start of the pause.
    last_ = now;
}

void WindowLoop::AfterFirstFrame() {
    if (frames_ == 0) return;
    if (!firstFrameReported_) {
        ReportFirstFrame(options_.firstFrameReportPath);
        firstFrameReported_ = true;
    }
    // Reached after every shown frame once one has been played, not just the first, so Open has to
    // accept repeated calls.
    audio_.Open();
}

}  // namespace desktop
