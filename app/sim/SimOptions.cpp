/*
 * Reads the command line in one pass from left to right into a SimOptions that starts with its
 * defaults. Options and the script may come in any order, and a repeated option overrides the
 * earlier one. The first fault ends the parse with a message in error.
 */
#include "sim/SimOptions.h"

#include <charconv>
#include <cstring>

namespace sim {

const char* SimUsage() {
    return "usage: brellow-sim [--store PATH] [--clock LOCAL-ISO-TIME] [--seed N] [--fps N] [--trace FILE] [--record FILE] [--analytics FILE] [--data DIR] [--watch] [--runs DIR] SCRIPT";
}

std::optional<SimOptions> ParseSimOptions(int argc, const char* const* argv, std::string& error) {
    SimOptions options;
#ifdef BRELLOW_ASSET_DIR
    // Only a default, which --data replaces; without the macro the directory starts out empty.
    options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it again as an
        // option. The value is taken whatever it looks like: "--store --watch" names a store
        // called "--watch".
        const auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        // The type of out sets the range: "--seed -1" fails because seed is unsigned. Trailing
        // text fails too, so "--fps 59.9" is refused at the '.'.
        const auto number = [&](const char* name, auto& out) {
            const char* text = value(name);
            if (!text) return false;
            const char* end = text + std::strlen(text);
            const auto result = std::from_chars(text, end, out);
            if (result.ec != std::errc() || result.ptr != end) {
                error = std::string(name) + ": \"" + text + "\" is not a whole number";
                return false;
            }
            return true;
        };
        if (arg == "--store") {
            const char* v = value("--store");
            if (!v) return std::nullopt;
            options.storePath = v;
        } else if (arg == "--clock") {
            const char* v = value("--clock");
            if (!v) return std::nullopt;
            options.clock = v;
        } else if (arg == "--trace") {
            const char* v = value("--trace");
            if (!v) return std::nullopt;
            options.tracePath = v;
        } else if (arg == "--record") {
            const char* v = value("--record");
            if (!v) return std::nullopt;
            options.recordPath = v;
        } else if (arg == "--analytics") {
            const char* v = value("--analytics");
            if (!v) return std::nullopt;
            options.analyticsPath = v;
        } else if (arg == "--data") {
            const char* v = value("--data");
            if (!v) return std::nullopt;
            options.dataDirectory = v;
        } else if (arg == "--runs") {
            const char* v = value("--runs");
            if (!v) return std::nullopt;
            options.runsDirectory = v;
        } else if (arg == "--seed") {
            if (!number("--seed", options.seed)) return std::nullopt;
        } else if (arg == "--fps") {
            if (!number("--fps", options.fps)) return std::nullopt;
            // number accepts whatever fits an int, so zero and negative rates are turned away
            // here.
            if (options.fps < 1 || options.fps > 1000) {
                error = "--fps: expected 1 to 1000";
                return std::nullopt;
            }
        } else if (arg == "--watch") {
            options.watch = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.scriptPath.empty()) {
            options.scriptPath = arg;
        } else {
            error = "only one SCRIPT can be given";
            return std::nullopt;
        }
    }
    // This also catches an empty argument, which leaves scriptPath empty.
    if (options.scriptPath.empty()) {
        error = "no SCRIPT given";
        return std::nullopt;
    }
    return options;
}

}  // namespace sim
