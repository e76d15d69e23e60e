/*
 * Turns the command line into a DesktopOptions, or into nothing plus an error text.
 * ParseDesktopOptions walks the arguments once, settling the flags without a value first and
 * taking the rest as pairs of option and value. Rules that tie two options together are checked
 * after the walk, so their order on the command line does not matter. Nothing is printed here: the
 * error and the usage text go back to the caller.
 */
#include "desktop/DesktopOptions.h"

#include "sim/Scenario.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace desktop {
namespace {

// The whole text has to be the number: "12x" stops at the x and fails, as do an empty text, a
// leading plus or space, and a number too large for long long. A failed call may still change out;
// "12x" leaves 12 there.
bool ParseInt(std::string_view text, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

// sim::ParseWindowSize decides what is valid. The message spells the range out by hand, so it has
// to be kept in step with that function.
bool ParseWindowSize(std::string_view value, int& width, int& height, std::string& error) {
    if (sim::ParseWindowSize(value, width, height)) return true;
    error = "--size: expected WIDTHxHEIGHT from 1x1 to 16384x16384, got '" + std::string(value) + "'";
    return false;
}

const char* DesktopUsage() {
    // The literals join into one string with no line break at its end. The default size is typed
    // out here and has to follow the one in DesktopOptions.
    return "usage: brellow [--store PATH] [--data DIR] [--size WIDTHxHEIGHT] [--frames N [--screenshot FILE]] [--first-frame-report FILE] [--watch]\n"
           "               [--record FILE] [--trace FILE] [--runs DIR] [--score-server URL]\n"
           "  --store       preference file (default: the user's data folder)\n"
           "  --data        folder of the data assets\n"
           "  --size        window size in window units (default 540x960)\n"
           "  --frames      quit after N frames (smoke runs)\n"
           "  --screenshot  with --frames: save the last frame (.png, or .jpg/.jpeg)\n"
           "  --first-frame-report  write when the first frame was presented (Unix ns) into FILE (start-up benchmarks)\n"
           "  --watch       edits of the data files reach the running game (and their errors show on screen)\n"
           "  --record      record the session as a brellow-sim script (a bug report in one file);\n"
           "                its last state is printed on standard output as brellow-sim's dump line\n"
           "  --trace       write the events as brellow-sim --trace does\n"
           "  --runs        write each run that reports a score as its own replay, DIR/run-N.txt\n"
           "  --score-server  the score server's address (http://HOST:PORT) instead of settings.json's";
}

std::optional<DesktopOptions> ParseDesktopOptions(int argc, const char* const* argv, std::string& error) {
    DesktopOptions options;
#ifdef BRELLOW_ASSET_DIR
    options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // No options together with an empty error marks a request for help rather than a
            // mistake.
            error = "";
            return std::nullopt;
        }
        if (arg == "--watch") {
            options.watch = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + ": expected a value after it";
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like, so "--store --watch" names a file called
        // --watch. The increment keeps the loop from reading the value again as an option.
        const std::string_view value = argv[++i];
        if (arg == "--store") {
            options.storePath = value;
        } else if (arg == "--data") {
            options.dataDirectory = value;
        } else if (arg == "--first-frame-report") {
            options.firstFrameReportPath = value;
        } else if (arg == "--screenshot") {
            options.screenshotPath = value;
        } else if (arg == "--record") {
            options.recordPath = value;
        } else if (arg == "--trace") {
            options.tracePath = value;
        } else if (arg == "--runs") {
            options.runsDirectory = value;
        } else if (arg == "--score-server") {
            options.scoreServer = value;
        } else if (arg == "--frames") {
            if (!ParseInt(value, options.frames) || options.frames < 1) {
                error = "--frames: expected a whole number of 1 or more, got '" + std::string(value) + "'";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!ParseWindowSize(value, options.width, options.height, error)) return std::nullopt;
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    // A --frames that was given is at least 1, so 0 here means it was left out.
    if (!options.screenshotPath.empty() && options.frames == 0) {
        error = "--screenshot needs --frames (the frame to save is the last one)";
        return std::nullopt;
    }
    return options;
}

}  // namespace desktop
