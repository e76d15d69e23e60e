// Command line of the desktop game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

struct DesktopOptions {
    std::string storePath;        ///< empty: the user's data folder
    std::string dataDirectory;    ///< the data assets
    int width = 540, height = 960;
    long long frames = 0;         ///< quit after this many frames; 0: play until closed
    std::string screenshotPath;   ///< with --frames: save the last frame here
    std::string firstFrameReportPath;  ///< when set, the first frame's presentation time is written here
    bool watch = false;           ///< edits of the data reach the running game (designers' live tuning)
    std::string recordPath;       ///< record the session as a brellow-sim script here (empty: none)
    std::string tracePath;        ///< the events, as brellow-sim --trace writes them (empty: none)
    std::string runsDirectory;    ///< each run that reports a score is written there as its own replay (empty: none)
    std::string scoreServer;      ///< the score server instead of settings.json's (empty: the setting's)
};

/// Parses argv; on a fault returns nothing and sets `error`.
[[nodiscard]] std::optional<DesktopOptions> ParseDesktopOptions(int argc, const char* const* argv, std::string& error);

/// "WIDTHxHEIGHT" in window units; false with `error` set for anything else.
[[nodiscard]] bool ParseWindowSize(std::string_view value, int& width, int& height, std::string& error);

[[nodiscard]] const char* DesktopUsage();

}  // namespace desktop
