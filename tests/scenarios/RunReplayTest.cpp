// Each run that reports a score is written as a script of its own (brellow-sim
// --runs), which replays that run alone to the same score: runs late in a
// session, after purchases, a revive, a pause and frames of odd lengths
// (their fixed-step phase differs from a cold start's) included. The same
// recorder records the window's runs (tests/desktop).
#include "SimHarness.h"

#include "engine/ReadFile.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using scenario_testing::RunSim;
using scenario_testing::TempDir;

struct ReportedRun {
    long long score = 0;
    std::string replay;
};

/// The runs a session reported, in order, from the runner's messages.
std::vector<ReportedRun> Reported(const std::string& messages) {
    std::vector<ReportedRun> runs;
    const std::regex line("run [0-9]+ reported ([0-9]+): its replay is (\\S+)");
    for (std::sregex_iterator it(messages.begin(), messages.end(), line), end; it != end; ++it) {
        ReportedRun run;
        run.score = std::stoll((*it)[1]);
        EXPECT_TRUE(engine::ReadFile((*it)[2].str(), run.replay)) << (*it)[2];
        runs.push_back(std::move(run));
    }
    return runs;
}

long long ReplayedHighScore(const std::string& replay, std::string& err) {
    const scenario_testing::SimResult result = RunSim(replay);
    err = result.err;
    if (result.exitCode != 0 || result.lines.empty()) return -1;
    return result.lines.back().value("highScore", -1LL);
}

TEST(RunReplay, EachReportedRunReplaysAloneToItsScore) {
    // Scores rise run by run, so each one is a new high score and is reported.
    const std::string session =
        "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\nhold MainMenu/AddPassenger 1\n"
        // 1: a missed shift, no video to revive it.
        "ads none\npress MainMenu/Play\nwait 1.7\ntap\ndrive miss\nwait 3.5\npress GameOver/Home\nwait 3\n"
        // 2: a purchase, then a failed run revived by a video and driven to the station.
        "ads ready finish\npress MainMenu/TransmissionUpgrade\nwait 1\nframes 3\npress MainMenu/Play\nwait 1.5\n"
        "drive miss\nwait 2.5\npress PopUpRevive/WatchVideo\nframes 2\nwait 4\ndrive perfect\nwait 1.5\n"
        "press GameOver/NoThanks\nwait 3\n"
        // 3: frames of a browser's odd lengths, a pause mid-run, then a late shift.
        "step 0.0171 7\nstep 0.0093\npress MainMenu/Play\nstep 0.0161 40\ntap\nwait 1\npause\nclock +95s\nresume\n"
        "drive late\nwait 2.5\npress GameOver/Home\nwait 3\n"
        // 4: a quit and a cold start hours later (offline earnings taken), then a perfect run.
        "quit\nclock +2h\nstart\nwait 2.5\npress PopUpOfflineEarning/Take\nwait 1\nstep 0.0137 3\n"
        "press MainMenu/Play\ndrive perfect\nwait 2\ndump\n";
    TempDir dir;
    sim::SimOptions options;
    options.runsDirectory = dir.File("runs");
    const scenario_testing::SimResult played = RunSim(session, options);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::vector<ReportedRun> runs = Reported(played.err);
    ASSERT_EQ(runs.size(), 4u) << played.err;
    EXPECT_EQ(runs.back().score, played.lines.back()["highScore"].get<long long>());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        EXPECT_GT(runs[i].score, i == 0 ? 0 : runs[i - 1].score);
        std::string err;
        EXPECT_EQ(ReplayedHighScore(runs[i].replay, err), runs[i].score) << err << runs[i].replay.substr(0, 2000);
        // One run only: a cold start, one press of Play, the end.
        EXPECT_EQ(runs[i].replay.find("\nquit\n"), std::string::npos);
        EXPECT_NE(runs[i].replay.find("setup\n"), std::string::npos);
        EXPECT_TRUE(runs[i].replay.ends_with("dump\n"));
    }
}

TEST(RunReplay, ARunsReplayWithAnInputMovedReachesAnotherScore) {
    // The check is worth something only if the replay depends on the run's input.
    TempDir dir;
    sim::SimOptions options;
    options.runsDirectory = dir.File("runs");
    const scenario_testing::SimResult played =
        RunSim("wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\npress MainMenu/Play\ndrive perfect\nwait 2\n", options);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::vector<ReportedRun> runs = Reported(played.err);
    ASSERT_EQ(runs.size(), 1u) << played.err;
    std::string moved = runs[0].replay;
    // The run's last shift a few frames earlier: drop the step line before its press.
    const std::size_t lastPress = moved.rfind("pointer down");
    const std::size_t stepBefore = moved.rfind("step ", lastPress);
    ASSERT_NE(stepBefore, std::string::npos);
    moved.erase(stepBefore, moved.find('\n', stepBefore) + 1 - stepBefore);
    std::string err;
    const long long original = ReplayedHighScore(runs[0].replay, err);
    EXPECT_EQ(original, runs[0].score) << err;
    EXPECT_NE(ReplayedHighScore(moved, err), original) << err;
}

}  // namespace
