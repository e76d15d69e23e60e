// A headless session for the whole-run tests: plays a script through the
// runner with a trace and a store on disk, keeps the game alive afterwards so
// a test can read it or drive more frames in-process.
#pragma once

#include "scenarios/SimHarness.h"

#include "sim/DrivePolicy.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace scenario_testing {

class RunSession {
public:
    explicit RunSession(const std::string& script, unsigned seed = 7) {
        options_.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
        options_.scriptPath = "test";
        options_.storePath = dir_.File("store.db");
        options_.tracePath = dir_.File("trace.jsonl");
        options_.seed = seed;
        runner_ = std::make_unique<sim::SimRunner>(options_, out_, err_);
        exitCode = runner_->Run(script);
        std::istringstream lines(out_.str());
        for (std::string line; std::getline(lines, line);) output.push_back(nlohmann::json::parse(line, nullptr, false));
        trace = ReadLines(options_.tracePath);
    }

    int exitCode = -1;
    std::vector<nlohmann::json> output;  ///< standard output, one object a line
    std::vector<nlohmann::json> trace;   ///< the --trace file as the script left it

    [[nodiscard]] std::string err() const { return err_.str(); }
    /// Reads the trace again, with what in-process frames added (their frame numbers are stale).
    void ReloadTrace() { trace = ReadLines(options_.tracePath); }
    [[nodiscard]] std::string storePath() const { return options_.storePath; }
    [[nodiscard]] brellow::Game& game() { return *runner_->game(); }
    /// Quits the game (its singletons are process-wide: one live session at a time).
    void Close() { runner_.reset(); }

    /// Events of a kind (and name, when given), in order.
    [[nodiscard]] std::vector<nlohmann::json> Events(std::string_view kind, std::string_view name = {}) const {
        std::vector<nlohmann::json> found;
        for (const auto& e : trace) {
            if (e["kind"] == kind && (name.empty() || e["name"] == name)) found.push_back(e);
        }
        return found;
    }
    /// Frame of the first such event at or after `from`; -1 when there is none.
    [[nodiscard]] long long FrameOf(std::string_view kind, std::string_view name, long long from = 0) const {
        for (const auto& e : Events(kind, name)) {
            if (e["frame"].get<long long>() >= from) return e["frame"].get<long long>();
        }
        return -1;
    }

    /// Runs one frame in-process (no trace moment, no wall clock), with a tap when asked.
    void Frame(bool tap = false) {
        engine::Scene& scene = game().scene();
        if (tap) scene.input().PointerPressed({540, 960});
        scene.RunFrame(1.0 / 60.0);
        if (tap) scene.input().PointerReleased({540, 960});
    }
    /// In-process frames with a tap policy until `done()` holds after a frame; the frames run.
    int DriveUntil(sim::DrivePolicy policy, const std::function<bool()>& done, int limit = 60 * 120) {
        sim::DriveDecider decider(policy);
        engine::Scene& scene = game().scene();
        int frames = 0;
        while (frames < limit) {
            Frame(decider.TapNextFrame(game().parts(), scene.fixedStepsLastFrame(), scene.FixedStepsFor(1.0 / 60.0)));
            ++frames;
            if (done()) break;
        }
        return frames;
    }

    static std::vector<nlohmann::json> ReadLines(const std::string& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }

private:
    TempDir dir_;
    sim::SimOptions options_;
    std::ostringstream out_, err_;
    std::unique_ptr<sim::SimRunner> runner_;
};

/// The opening every run test shares: the first-start gift closed, the menu's button lock over.
inline const std::string kToMenu = "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\n";

/// The tap bonus of a rating (the rating table of the in-run display).
inline int TapBonus(double rating) {
    if (rating <= 52) return 0;
    if (rating <= 85) return 10;
    if (rating <= 95) return 25;
    if (rating <= 100) return 50;
    return 0;
}

}  // namespace scenario_testing
