// engine::Application on the desktop: what the game asks of the program
// around it. The main loop reads the requests back (frame rate, quit,
// screenshot) after each frame.
#pragma once

#include "engine/Services.h"

#include <string>
#include <utility>

namespace platform {

class DesktopApplication final : public engine::Application {
public:
    /// `urlOpener`: the program given each address (xdg-open; tests pass their own).
    explicit DesktopApplication(std::string urlOpener = "xdg-open") : urlOpener_(std::move(urlOpener)) {}

    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    /// The desktop has no say over screen blanking; remembered only.
    void SetScreenSleep(bool allowed) override { screenSleepAllowed_ = allowed; }
    void Quit() override { quitRequested_ = true; }
    /// Opens through the opener; a refused address or a failed start is logged.
    void OpenUrl(std::string_view url) override;
    /// The file is written after the next frame is drawn.
    void CaptureScreenshot(std::string_view fileName) override { screenshot_.assign(fileName); }

    /// Frames per second the loop aims at: the game's wish, 60 when it made none.
    [[nodiscard]] int frameRate() const { return targetFrameRate_ > 0 ? targetFrameRate_ : 60; }
    [[nodiscard]] bool screenSleepAllowed() const { return screenSleepAllowed_; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    /// Moves out the pending screenshot file name; empty when none is asked for.
    [[nodiscard]] std::string TakeScreenshotRequest() { return std::exchange(screenshot_, {}); }

private:
    std::string urlOpener_;
    int targetFrameRate_ = 0;
    bool screenSleepAllowed_ = true;
    bool quitRequested_ = false;
    std::string screenshot_;
};

}  // namespace platform
