// The application of headless runs: remembers what the game asked of the
// platform (frame rate, screen sleep, quit, addresses, screenshots) so that
// scenarios and tests can read it back.
#pragma once

#include "engine/Services.h"

#include <string>
#include <vector>

namespace platform {

class HeadlessApplication final : public engine::Application {
public:
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }
    void SetScreenSleep(bool allowed) override { screenSleepAllowed = allowed; }
    void Quit() override { quitRequested = true; }
    void OpenUrl(std::string_view url) override { openedUrls.emplace_back(url); }
    void CaptureScreenshot(std::string_view fileName) override { screenshots.emplace_back(fileName); }

    int targetFrameRate = 0;
    bool screenSleepAllowed = true;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    std::vector<std::string> screenshots;
};

}  // namespace platform
