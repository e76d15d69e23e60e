// Runs played in the real window (xdotool under Xvfb) with a score server
// named: each run that reports a score reaches the server with its replay
// (the same file --runs writes), and that replay, played headless by
// brellow-sim, reaches the submitted score.
#include "platform/support/FakeScoreServer.h"
#include "support/VirtualDisplay.h"
#include "support/WindowScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::Shell;
using testing_support::WindowPoint;
using testing_support::LastLine;
using testing_support::ReadWhole;

TEST(RunSubmitWindow, ARunPlayedInTheWindowReachesTheServerWithAReplayThatReachesItsScore) {
    if (Shell("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing (apt-get install xdotool)";
    std::string error;
    const auto display = testing_support::VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    testing_support::FakeScoreServer server;
    const fs::path dir = fs::path(BRELLOW_TEST_OUTPUT) / ("runs-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const nlohmann::json layout = nlohmann::json::parse(ReadWhole(BRELLOW_ASSET_DIR "/data/ui.json")).at("layout");

    // The player closes the daily reward, starts a run and shifts a few times;
    // the run ends and its score is reported (in at most 50 s of frames).
    const std::string game = std::string(BRELLOW_PROGRAM) + " --store " + (dir / "store.db").string() + " --score-server " +
                             server.url() + " --runs " + (dir / "runs").string() + " --frames 3000 > " +
                             (dir / "window-out.txt").string() + " 2> " + (dir / "window-err.txt").string() +
                             " & echo $! > " + (dir / "pid").string();
    ASSERT_EQ(Shell(game), 0);
    const std::string window = "$(xdotool search --sync --name '^Brellow$' | head -1)";
    const auto click = [&](const std::string& at) {
        return "xdotool mousemove --window " + window + " " + at + " click 1 && sleep 0.3; ";
    };
    std::string player = "sleep 3; ";
    player += click(WindowPoint(layout, "PopUpDailyReward/Close"));
    player += "sleep 1.5; " + click(WindowPoint(layout, "MainMenu/Play")) + "sleep 1.2; ";
    for (int i = 0; i < 4; ++i) player += click("270 480");
    EXPECT_EQ(Shell("timeout 30 sh -c \"" + player + "\""), 0);
    // The game plays on until the server has the run (at most its frames), then is closed.
    const std::string pid = ReadWhole(dir / "pid").substr(0, ReadWhole(dir / "pid").find('\n'));
    for (int i = 0; i < 2400 && server.scores().empty() && Shell("kill -0 " + pid + " 2>/dev/null") == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Shell("kill " + pid + " 2>/dev/null");
    ASSERT_EQ(Shell("timeout 60 sh -c 'while kill -0 " + pid + " 2>/dev/null; do sleep 0.1; done'"), 0);

    const std::vector<testing_support::FakeScoreServer::Score> scores = server.scores();
    ASSERT_EQ(scores.size(), 1u) << ReadWhole(dir / "window-err.txt");
    EXPECT_GT(scores[0].score, 0);
    EXPECT_EQ(server.registrations, 1);
    EXPECT_EQ(scores[0].replay, ReadWhole(dir / "runs" / "run-1.txt"));

    std::ofstream(dir / "replay.txt") << scores[0].replay;
    ASSERT_EQ(Shell(std::string(BRELLOW_SIM_PROGRAM) + " " + (dir / "replay.txt").string() + " > " +
                    (dir / "replay-out.txt").string() + " 2> " + (dir / "replay-err.txt").string()),
              0)
        << ReadWhole(dir / "replay-err.txt");
    const std::string out = ReadWhole(dir / "replay-out.txt");
    const nlohmann::json dump = nlohmann::json::parse(LastLine(out), nullptr, false);
    ASSERT_TRUE(dump.is_object()) << out;
    EXPECT_EQ(dump.value("highScore", -1LL), scores[0].score) << scores[0].replay.substr(0, 3000);
    // The secret travels in its header only: never in the replay, the game's output or its messages.
    const std::string auth = server.authorizations().back();
    const std::string secret = auth.substr(auth.find(':') + 1);
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(scores[0].replay.find(secret), std::string::npos);
    EXPECT_EQ(ReadWhole(dir / "window-err.txt").find(secret), std::string::npos);
    EXPECT_EQ(ReadWhole(dir / "window-out.txt").find(secret), std::string::npos);
}

}  // namespace
