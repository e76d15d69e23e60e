/*
 * Walks a parsed replay once, in order, and accepts it only when it has the shape of one recorded
 * session: setup, the set-up lines, start, then play. Two flags carry the state: started chooses
 * which commands are allowed, and paused decides when pause, resume and clock are. Frames and
 * inputs are summed on the way and held against the limits as they grow, and the first breach ends
 * the walk with an error.
 */
#include "server/replay/ReplayScreen.h"

#include <string_view>

namespace server {
namespace {

std::string At(const sim::Command& command, const std::string& what) {
    return "replay line " + std::to_string(command.line) + ": " + what;
}

bool OneOf(std::string_view word, std::initializer_list<std::string_view> allowed) {
    for (std::string_view a : allowed) {
        if (word == a) return true;
    }
    return false;
}

}  // namespace

ScreenedReplay ScreenReplay(const std::vector<sim::Command>& commands, const ReplayLimits& limits) {
    ScreenedReplay screened;
    // Returns a copy of screened with the counts reached so far, so a caller must look at error
    // before using them.
    const auto refuse = [&](std::string what) {
        screened.error = std::move(what);
        return screened;
    };
    const auto fail = [&](const sim::Command& command, const std::string& what) { return refuse(At(command, what)); };
    if (commands.empty() || commands.front().name != "setup")
        return refuse("the replay does not begin with setup (a recorded session does)");

    bool started = false;
    bool paused = false;
    // setup itself is not counted but start is, so with a limit of 2000, setup and 1999 more lines
    // may stand before start.
    long long setupLines = 0;
    for (std::size_t i = 1; i < commands.size(); ++i) {
        const sim::Command& c = commands[i];
        const std::string& n = c.name;
        if (!started) {
            // The set-up: the store, the clock, the devices and the seed the run starts from.
            if (++setupLines > limits.maxSetupLines)
                return fail(c, "more than " + std::to_string(limits.maxSetupLines) + " lines before start");
            if (n == "start") {
                started = true;
            } else if (n == "store") {
                if (!OneOf(c.args[0], {"set", "tamper"})) return fail(c, "store " + c.args[0] + " is not part of a recording");
            } else if (!OneOf(n, {"clock", "ads", "vibration", "seed"})) {
                return fail(c, n + " is not allowed before start");
            }
            continue;
        }
        if (n == "step") {
            // A negated range, so that a NaN, which fails both comparisons, is refused as well.
            if (!(c.seconds > 0 && c.seconds <= limits.maxStepSeconds))
                return fail(c, "a frame of " + c.args[0] + " s (at most " + std::to_string(limits.maxStepSeconds) + ")");
            // One step line can stand for many frames, so its count is added: at the default limit
            // of 54000, two lines of 30000 are refused at the second.
            screened.frames += c.count;
            if (screened.frames > limits.maxFrames)
                return fail(c, "more than " + std::to_string(limits.maxFrames) + " frames");
        } else if (n == "pointer" || n == "key" || n == "size") {
            // size: the player's window or phone shape, where the pointer positions lie.
            if (n == "key" && c.args[1] == "press") return fail(c, "key press plays a frame of its own; a recording holds down and up");
            if (++screened.inputs > limits.maxInputs)
                return fail(c, "more than " + std::to_string(limits.maxInputs) + " inputs");
        } else if (n == "pause") {
            if (paused) return fail(c, "pause while paused");
            paused = true;
        } else if (n == "resume") {
            if (!paused) return fail(c, "resume while not paused");
            paused = false;
        } else if (n == "clock") {
            // Time away while paused: forward only.
            if (!paused || c.args[0][0] != '+') return fail(c, "the clock moves only forward while paused");
        } else if (n != "dump") {
            // A second start or a quit gets its own wording; other names that get this far, a
            // second setup included, are not part of a recording.
            return fail(c, n + (n == "start" || n == "quit" ? ": a replay holds one run" : " is not part of a recording"));
        }
    }
    if (!started) return refuse("the replay never starts the game");
    if (screened.frames == 0) return refuse("the replay plays no frames");
    return screened;
}

}  // namespace server
