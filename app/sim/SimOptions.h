// Command line of brellow-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

struct SimOptions {
    std::string storePath;      ///< empty: a store in memory
    std::string clock = "2026-01-01T12:00:00";  ///< local start time of the wall clock
    std::uint64_t seed = 1;
    std::string tracePath;      ///< empty: no trace
    std::string recordPath;     ///< empty: the session is not recorded
    std::string analyticsPath;  ///< empty: beside the store (PATH.analytics.jsonl), or none without a store
    int fps = 60;
    std::string scriptPath;
    std::string dataDirectory;  ///< the data assets
    bool watch = false;         ///< edits of the data reach the running game between frames
    std::string runsDirectory;  ///< non-empty: each run that reports a score is written there as its own replay
};

/// Parses argv; on a fault returns nothing and sets `error` to the usage problem.
[[nodiscard]] std::optional<SimOptions> ParseSimOptions(int argc, const char* const* argv, std::string& error);

[[nodiscard]] const char* SimUsage();

}  // namespace sim
