/*
 * Takes a replay through parsing, screening, loading the game settings and a full run, stopping at
 * the first stage that fails, and reads its scores from the runner's leaderboard.
 */
#include "server/replay/ReplayCheck.h"

#include "server/replay/ReplayContent.h"

#include "sim/SimRunner.h"

#include "game/scene/GameData.h"

#include <sstream>

namespace server {

ReplayResult CheckReplay(const std::string& script, const std::string& dataDirectory, const ReplayLimits& limits) {
    ReplayResult result;
    const sim::ParseResult parsed = sim::ParseScenario(script);
    if (!parsed.error.empty()) {
        result.error = "replay " + parsed.error;
        return result;
    }
    const ScreenedReplay screened = ScreenReplay(parsed.commands, limits);
    if (!screened.error.empty()) {
        result.error = screened.error;
        return result;
    }
    result.frames = screened.frames;
    // Hashed only once screening has passed, from the same parsed commands; frames and hash stay
    // set when a later stage fails, so error is what tells whether the replay counts.
    result.contentHash = ReplayContentHash(parsed.commands);

    brellow::data::DataErrors errors;
    // The id picks which board's scores are read after the run, so settings that do not load end
    // the check before anything is played.
    const std::string leaderboard = brellow::LoadSettings(dataDirectory, errors).leaderboardId;
    if (!errors.empty()) {
        result.error = "the server's game data is broken:\n" + errors.Report();
        return result;
    }

    sim::SimOptions options;
    options.dataDirectory = dataDirectory;
    std::ostringstream out;  // the replay's dump lines: the reported scores are what counts
    std::ostringstream err;
    sim::SimRunner runner(options, out, err);
    const int code = runner.Run(script);
    if (code != 0) {
        std::string message = err.str();
        while (!message.empty() && message.back() == '\n') message.pop_back();
        result.error = "the replay did not play: " + message;
        return result;
    }
    for (std::int64_t score : runner.services()->leaderboard().Scores(leaderboard)) result.reported.push_back(score);
    return result;
}

}  // namespace server
