// Runs brellow-sim scripts in-process and hands back what they printed.
#pragma once

#include "sim/SimRunner.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace scenario_testing {

// What a finished run leaves behind. A line that is not JSON still takes its place in lines as a
// discarded value, so indexes match the printed lines.
struct SimResult {
    int exitCode = 0;
    std::vector<nlohmann::json> lines;  ///< every line of standard output, parsed
    std::string out;
    std::string err;
};

// Takes the options by value, so the defaults filled in here do not reach the caller, who may pass
// the same options to a second run.
inline SimResult RunSim(const std::string& script, sim::SimOptions options = {}) {
    if (options.dataDirectory.empty()) options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
    if (options.scriptPath.empty()) options.scriptPath = "test";
    std::ostringstream out, err;
    SimResult result;
    {
        // The inner block destroys the runner before the streams are read, so what it writes while
        // closing is included.
        sim::SimRunner runner(options, out, err);
        result.exitCode = runner.Run(script);
    }
    result.out = out.str();
    result.err = err.str();
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) result.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return result;
}

/// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        // The process id separates test programs running side by side, the counter the folders
        // within one.
        path_ = std::filesystem::temp_directory_path() /
                ("brellow-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    // Deletes the whole folder, so whatever keeps files open in it should be destroyed first;
    // RunSession declares its folder ahead of its runner for that order.
    ~TempDir() { std::filesystem::remove_all(path_); }
    [[nodiscard]] std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

}  // namespace scenario_testing
