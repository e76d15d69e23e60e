// A session played in the real window by synthetic input (xdotool under
// Xvfb), recorded with --record, replays headless in brellow-sim to the
// same final dump and the same trace, frame for frame: in the portrait
// reference window and in a wider one that is resized while it plays (the
// recording names the window's shape, which lays out what a click presses).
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
using testing_support::LastLine;
using testing_support::ReadWhole;
using testing_support::Shell;
using testing_support::WindowPoint;

/// The lines of a script that do not start with `word`.
std::string Without(const std::string& script, const std::string& word) {
    std::istringstream in(script);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(word, 0) != 0) kept += line + "\n";
    }
    return kept;
}

struct WindowShape {
    const char* name;
    int width;          // 960 high
    int resizedWidth;   // after the run's taps; 0: never resized
};

class RecordReplayWindow : public testing::TestWithParam<WindowShape> {};

TEST_P(RecordReplayWindow, ASessionPlayedInTheWindowReplaysHeadlessToTheSameDumpAndTrace) {
    if (Shell("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing (apt-get install xdotool)";
    const WindowShape shape = GetParam();
    std::string error;
    const auto display = testing_support::VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    const fs::path dir = fs::path(BRELLOW_TEST_OUTPUT) / ("record-" + std::string(shape.name) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const nlohmann::json layout = nlohmann::json::parse(ReadWhole(BRELLOW_ASSET_DIR "/data/ui.json")).at("layout");

    // The game plays 15 s of frames while a player closes the daily reward,
    // starts a run, taps through it, drags a finger and presses the back key.
    const std::string game = std::string("TZ=UTC ") + BRELLOW_PROGRAM + " --store " + (dir / "store.db").string() +
                             " --size " + std::to_string(shape.width) + "x960 --record " + (dir / "session.txt").string() + " --trace " +
                             (dir / "window-trace.jsonl").string() + " --frames 900 > " + (dir / "window-out.txt").string() +
                             " 2> " + (dir / "window-err.txt").string() + " & echo $! > " + (dir / "pid").string();
    ASSERT_EQ(Shell(game), 0);
    const std::string window = "$(xdotool search --sync --name '^Brellow$' | head -1)";
    const auto click = [&](const std::string& at) {
        return "xdotool mousemove --window " + window + " " + at + " click 1 && sleep 0.3; ";
    };
    // The daily reward's popup opens about a second in, with an animation.
    std::string player = "sleep 3; ";
    player += click(WindowPoint(layout, "PopUpDailyReward/Close", shape.width));
    player += "sleep 1.5; " + click(WindowPoint(layout, "MainMenu/Play", shape.width)) + "sleep 1; ";
    for (int i = 0; i < 10; ++i) player += click(std::to_string(shape.width / 2) + " 480");
    if (shape.resizedWidth > 0) {
        player += "xdotool windowsize " + window + " " + std::to_string(shape.resizedWidth) + " 960; sleep 0.5; ";
    }
    player += "xdotool mousemove --window " + window + " 100 700 mousedown 1 sleep 0.1 mousemove --window " + window +
              " 200 650 sleep 0.1 mousemove --window " + window + " 300 600 sleep 0.1 mouseup 1; sleep 0.3; ";
    player += "xdotool key --window " + window + " Escape";
    EXPECT_EQ(Shell("timeout 30 sh -c \"" + player + "\""), 0);
    const std::string pid = ReadWhole(dir / "pid");
    ASSERT_EQ(Shell("timeout 180 sh -c 'while kill -0 " + pid.substr(0, pid.find('\n')) + " 2>/dev/null; do sleep 0.1; done'"), 0)
        << "the game did not end after its frames";

    const std::string replay = std::string("TZ=UTC ") + BRELLOW_SIM_PROGRAM + " --trace " +
                               (dir / "replay-trace.jsonl").string() + " " + (dir / "session.txt").string() + " > " +
                               (dir / "replay-out.txt").string() + " 2> " + (dir / "replay-err.txt").string();
    ASSERT_EQ(Shell(replay), 0) << ReadWhole(dir / "replay-err.txt");

    const std::string windowTrace = ReadWhole(dir / "window-trace.jsonl");
    const std::string windowDump = LastLine(ReadWhole(dir / "window-out.txt"));
    ASSERT_FALSE(windowDump.empty()) << ReadWhole(dir / "window-err.txt");
    EXPECT_EQ(LastLine(ReadWhole(dir / "replay-out.txt")), windowDump);
    EXPECT_EQ(ReadWhole(dir / "replay-trace.jsonl"), windowTrace);
    // The player's input reached the game: buttons were clicked and a run was played.
    EXPECT_NE(windowTrace.find("\"kind\": \"click\""), std::string::npos) << windowTrace;
    EXPECT_NE(windowTrace.find("\"kind\": \"screen\", \"name\": \"GamePlay\""), std::string::npos) << windowTrace;
    const std::string session = ReadWhole(dir / "session.txt");
    EXPECT_NE(session.find("\npointer move "), std::string::npos);
    EXPECT_NE(session.find("\nkey escape down\n"), std::string::npos);
    const std::string size = "\nsize " + std::to_string(shape.width) + "x960\n";
    EXPECT_NE(session.find(size), std::string::npos) << "the window's shape at the start";
    if (shape.resizedWidth > 0) {
        EXPECT_NE(session.find("\nsize " + std::to_string(shape.resizedWidth) + "x960\n", session.find(size)), std::string::npos)
            << "and after the resize";
        // Without the shape the same input replays on the portrait canvas and presses other things.
        std::ofstream(dir / "portrait.txt") << Without(session, "size ");
        const std::string portrait = std::string("TZ=UTC ") + BRELLOW_SIM_PROGRAM + " --trace " +
                                     (dir / "portrait-trace.jsonl").string() + " " + (dir / "portrait.txt").string() +
                                     " > /dev/null 2>&1";
        (void)Shell(portrait);
        EXPECT_NE(ReadWhole(dir / "portrait-trace.jsonl"), windowTrace);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RecordReplayWindow,
                         testing::Values(WindowShape{"portrait", 540, 0}, WindowShape{"wider", 800, 640}),
                         [](const testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

}  // namespace
