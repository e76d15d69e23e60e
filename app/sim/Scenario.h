// The scenario language of the headless runner: one command a line, '#'
// starts a comment. Parsing checks every line before anything runs, so a
// bad line never leaves a half-played script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Command {
    int line = 0;
    std::string name;               ///< the command word ("wait", "store", ...)
    std::vector<std::string> args;  ///< the words after it
    // Parsed figures, by command:
    double seconds = 0;             ///< wait, hold, ads, step
    long long count = 0;            ///< frames, step
    std::int64_t micros = 0;        ///< clock +/-DURATION
    double skipDelay = -1;          ///< ads: seconds before a video's skip shows; negative: unchanged
    std::uint64_t seed = 0;         ///< seed
    float x = 0, y = 0;             ///< pointer: reference-canvas pixels, origin bottom left
    int width = 0, height = 0;      ///< size: the window's (or the page's drawing buffer's) pixels
};

struct ParseResult {
    std::vector<Command> commands;
    std::string error;  ///< "line N: what is wrong"; empty when the script is sound
};

[[nodiscard]] ParseResult ParseScenario(const std::string& text);

/// "WIDTHxHEIGHT", each from 1 to 16384: a window's size (`size`, `--size`).
[[nodiscard]] bool ParseWindowSize(std::string_view text, int& width, int& height);

/// Splits a line into words; a word in double quotes may hold spaces.
[[nodiscard]] std::optional<std::vector<std::string>> SplitWords(const std::string& line, std::string& error);

}  // namespace sim
