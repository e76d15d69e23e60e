// What a front end sets up so that each run that reports a score is recorded
// and handed on with its replay: the run recorder in the game's events and
// input, and the leaderboard over the local one that takes each run's replay
// as its score is reported. The front end calls the recorder's Frame, Paused
// and Resumed, and attaches it to each game it starts.
#pragma once

#include "sim/RunRecorder.h"

#include "platform/services/ReplayedLeaderboard.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace sim {

class RunReporting {
public:
    /// From now on, games started on `services` report through this; `next`
    /// (the trace, may be null) hears the game's events after the recorder.
    RunReporting(const brellow::PrefsKeys& keys, platform::LocalServices& services, std::string origin,
                 engine::EventRecorder* next, platform::ReplayedLeaderboard::Sink sink);
    ~RunReporting();
    RunReporting(const RunReporting&) = delete;
    RunReporting& operator=(const RunReporting&) = delete;

    [[nodiscard]] RunRecorder& recorder() { return recorder_; }

private:
    platform::LocalServices& services_;
    RunRecorder recorder_;
    platform::ReplayedLeaderboard leaderboard_;
};

/// A sink that writes each run as `directory`/run-N.txt (N from 1), saying so on `messages`.
[[nodiscard]] platform::ReplayedLeaderboard::Sink RunFiles(std::filesystem::path directory, std::ostream& messages);

}  // namespace sim
