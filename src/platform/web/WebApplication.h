// engine::Application in a browser tab: the frame rate divides the display's
// refresh, screen sleep uses the Wake Lock API where present, a quit ends
// the game on the page (a tab cannot close itself), addresses open in a new
// tab and a screenshot downloads the next drawn frame.
#pragma once

#include "engine/Services.h"

#include <string>

namespace platform {

class WebApplication final : public engine::Application {
public:
    /// `canvasSelector` names the canvas that screenshots read ("#canvas").
    explicit WebApplication(const char* canvasSelector) : selector_(canvasSelector) {}

    void SetTargetFrameRate(int framesPerSecond) override;
    void SetScreenSleep(bool allowed) override;
    void Quit() override { quitRequested_ = true; }
    void OpenUrl(std::string_view url) override;
    void CaptureScreenshot(std::string_view fileName) override { screenshot_ = fileName; }

    /// Call once emscripten_set_main_loop has run: the frame rate applies from then on.
    void MainLoopStarted();
    /// Called after each drawn frame: saves a requested screenshot.
    void FrameDrawn();
    /// Whether the game asked to quit; clears the request.
    [[nodiscard]] bool TakeQuitRequest();

private:
    const char* selector_;
    void ApplyFrameRate() const;

    int targetFrameRate_ = 60;
    bool loopRunning_ = false;
    bool quitRequested_ = false;
    std::string screenshot_;
};

}  // namespace platform
