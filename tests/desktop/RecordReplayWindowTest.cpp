// A session played in the real window by synthetic input (xdotool under
// Xvfb), recorded with --record, replays headless in brellow-sim to the
// same final dump and the same trace, frame for frame.
#include "support/VirtualDisplay.h"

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

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

/// The window point of an element laid out by ui.json on the 540 x 960 window (half the reference canvas).
std::string WindowPoint(const nlohmann::json& layout, const char* path) {
    const auto& p = layout.at(path).at("position");
    return std::to_string((540 + p[0].get<int>()) / 2) + " " + std::to_string((960 - p[1].get<int>()) / 2);
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(RecordReplayWindow, ASessionPlayedInTheWindowReplaysHeadlessToTheSameDumpAndTrace) {
    if (Shell("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing (apt-get install xdotool)";
    std::string error;
    const auto display = testing_support::VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    const fs::path dir = fs::path(BRELLOW_TEST_OUTPUT) / ("record-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const nlohmann::json layout = nlohmann::json::parse(Read(BRELLOW_ASSET_DIR "/data/ui.json")).at("layout");

    // The game plays 15 s of frames while a player closes the daily reward,
    // starts a run, taps through it, drags a finger and presses the back key.
    const std::string game = std::string("TZ=UTC ") + BRELLOW_PROGRAM + " --store " + (dir / "store.db").string() +
                             " --record " + (dir / "session.txt").string() + " --trace " +
                             (dir / "window-trace.jsonl").string() + " --frames 900 > " + (dir / "window-out.txt").string() +
                             " 2> " + (dir / "window-err.txt").string() + " & echo $! > " + (dir / "pid").string();
    ASSERT_EQ(Shell(game), 0);
    const std::string window = "$(xdotool search --sync --name '^Brellow$' | head -1)";
    const auto click = [&](const std::string& at) {
        return "xdotool mousemove --window " + window + " " + at + " click 1 && sleep 0.3; ";
    };
    // The daily reward's popup opens about a second in, with an animation.
    std::string player = "sleep 3; ";
    player += click(WindowPoint(layout, "PopUpDailyReward/Close"));
    player += "sleep 1.5; " + click(WindowPoint(layout, "MainMenu/Play")) + "sleep 1; ";
    for (int i = 0; i < 10; ++i) player += click("270 480");
    player += "xdotool mousemove --window " + window + " 100 700 mousedown 1 sleep 0.1 mousemove --window " + window +
              " 200 650 sleep 0.1 mousemove --window " + window + " 300 600 sleep 0.1 mouseup 1; sleep 0.3; ";
    player += "xdotool key --window " + window + " Escape";
    EXPECT_EQ(Shell("timeout 30 sh -c \"" + player + "\""), 0);
    const std::string pid = Read(dir / "pid");
    ASSERT_EQ(Shell("timeout 180 sh -c 'while kill -0 " + pid.substr(0, pid.find('\n')) + " 2>/dev/null; do sleep 0.1; done'"), 0)
        << "the game did not end after its frames";

    const std::string replay = std::string("TZ=UTC ") + BRELLOW_SIM_PROGRAM + " --trace " +
                               (dir / "replay-trace.jsonl").string() + " " + (dir / "session.txt").string() + " > " +
                               (dir / "replay-out.txt").string() + " 2> " + (dir / "replay-err.txt").string();
    ASSERT_EQ(Shell(replay), 0) << Read(dir / "replay-err.txt");

    const std::string windowTrace = Read(dir / "window-trace.jsonl");
    const std::string windowDump = LastLine(Read(dir / "window-out.txt"));
    ASSERT_FALSE(windowDump.empty()) << Read(dir / "window-err.txt");
    EXPECT_EQ(LastLine(Read(dir / "replay-out.txt")), windowDump);
    EXPECT_EQ(Read(dir / "replay-trace.jsonl"), windowTrace);
    // The player's input reached the game: buttons were clicked and a run was played.
    EXPECT_NE(windowTrace.find("\"kind\": \"click\""), std::string::npos) << windowTrace;
    EXPECT_NE(windowTrace.find("\"kind\": \"screen\", \"name\": \"GamePlay\""), std::string::npos) << windowTrace;
    const std::string session = Read(dir / "session.txt");
    EXPECT_NE(session.find("\npointer move "), std::string::npos);
    EXPECT_NE(session.find("\nkey escape down\n"), std::string::npos);
}

}  // namespace
