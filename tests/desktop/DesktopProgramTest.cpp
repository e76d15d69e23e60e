// Runs the brellow program itself: without a display and under Xvfb.
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

// The decoder itself is built once, in ScenarioWindowTest.cpp.
#include <stb/stb_image.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable, the process's own environment as a
// null-terminated array.
extern char** environ;

namespace {

// What one run of the program left behind. The exit code stays -1 if it could not be started at
// all, which no test expects.
struct Result {
    int exitCode = -1;
    std::string errors;
};

/// Runs brellow with `args`; `display` empty runs it with no DISPLAY at all.
Result RunBrellow(const std::vector<std::string>& args, const std::string& display) {
    // One file per run: ctest runs these tests in parallel processes.
    static int run = 0;
    // The process id separates parallel test processes, and the counter separates runs within one:
    // the third run in process 812 writes brellow-stderr-812-2.txt.
    const std::string log = std::string(BRELLOW_TEST_OUTPUT) + "/brellow-stderr-" + std::to_string(getpid()) + "-" +
                            std::to_string(run++) + ".txt";
    std::filesystem::create_directories(BRELLOW_TEST_OUTPUT);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // Both variables are dropped, whatever the machine running the tests has set. Otherwise
        // the child could open a window on a real desktop, and the tests without a display would
        // not be without one.
        if (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("WAYLAND_DISPLAY=", 0) != 0) env.emplace_back(*e);
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> envp, argv{const_cast<char*>(BRELLOW_PROGRAM)};
    // The arrays hold pointers into the strings' own buffers, so `env` must be complete by now: a
    // later push_back could move the strings and leave the pointers dangling. That is why DISPLAY
    // is added first.
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    // The arguments are copied because posix_spawn takes pointers to writable characters, while
    // `args` is const.
    std::vector<std::string> copy = args;
    for (auto& s : copy) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the child's error stream goes to the log. Its standard output stays that of the test.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Result result;
    // posix_spawn returns 0 on success and an error number otherwise, so after a failure there is
    // no child to wait for.
    if (posix_spawn(&pid, BRELLOW_PROGRAM, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal is given 128 plus the signal's number, as shells do: signal 11
        // becomes 139. A crash thus can't be taken for the program's own codes 0, 2 or 3.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    std::filesystem::remove(log);
    return result;
}

TEST(DesktopProgram, WithoutADisplayItSaysWhereToGoAndExitsWithCode3) {
    const Result r = RunBrellow({}, "");
    EXPECT_EQ(r.exitCode, 3) << r.errors;
    EXPECT_NE(r.errors.find("no display"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("brellow-sim"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("web build"), std::string::npos) << r.errors;
}

TEST(DesktopProgram, AnUnreachableDisplayIsTheSameClearExit) {
    // The variable is set this time, but the test counts on no display server answering at number
    // 4999.
    const Result r = RunBrellow({}, ":4999");
    EXPECT_EQ(r.exitCode, 3) << r.errors;
    EXPECT_NE(r.errors.find("brellow-sim"), std::string::npos) << r.errors;
}

TEST(DesktopProgram, ABadCommandLineIsExplained) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {{"--frames", "zero"}, "--frames: expected a whole number"},
        {{"--size", "0x10"}, "--size: expected WIDTHxHEIGHT"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames"},
        {{"--bogus", "1"}, "unknown option --bogus"},
    };
    // These runs have no display either, yet they expect code 2 and not 3: the command line must
    // be judged before a window is tried.
    for (const Case& c : cases) {
        const Result r = RunBrellow(c.args, "");
        EXPECT_EQ(r.exitCode, 2) << c.expected;
        EXPECT_NE(r.errors.find(c.expected), std::string::npos) << r.errors;
    }
}

TEST(DesktopProgram, RunsFramesInAWindowAndSavesTheLastOne) {
    std::string error;
    auto display = testing_support::VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    const std::string shot = std::string(BRELLOW_TEST_OUTPUT) + "/brellow-game.png";
    const std::string store = std::string(BRELLOW_TEST_OUTPUT) + "/brellow-store.db";
    // A picture left by an earlier run would satisfy the checks below even if this run saved
    // nothing.
    std::filesystem::remove(shot);
    const Result r = RunBrellow({"--frames", "10", "--screenshot", shot, "--store", store}, display->name());
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.errors;
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(DesktopProgram, ABrokenEffectsFileIsReportedAsBrokenGameDataAndTheGameDoesNotStart) {
    std::string error;
    auto display = testing_support::VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    const std::filesystem::path data = std::string(BRELLOW_TEST_OUTPUT) + "/broken-effects-data";
    // copy_file refuses to overwrite an existing file and throws, so the folder has to start out
    // empty.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BRELLOW_ASSET_DIR) + "/data")) {
        std::filesystem::copy_file(entry.path(), data / entry.path().filename());
    }
    // The shipped data stays untouched, as only the copy is cut to this text. A spread of 400 lies
    // outside the range from 0 to 180 that the expected message names.
    std::ofstream(data / "effects.json", std::ios::trunc) << R"({"fallback": {}, "effects": [{"name": "dust", "spread": 400}]})";
    const std::string store = std::string(BRELLOW_TEST_OUTPUT) + "/broken-effects.db";
    const Result r = RunBrellow({"--data", data.string(), "--frames", "5", "--store", store}, display->name());
    EXPECT_EQ(r.exitCode, 2) << r.errors;
    EXPECT_NE(r.errors.find("the game data is broken:\neffects.json: dust: spread: a number from 0 to 180"), std::string::npos)
        << r.errors;
}

TEST(DesktopProgram, WithWatchABrokenDataFileEditedWhileItPlaysShowsItsErrorOnScreen) {
    std::string error;
    auto display = testing_support::VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    const std::filesystem::path data = std::string(BRELLOW_TEST_OUTPUT) + "/watched-data";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BRELLOW_ASSET_DIR) + "/data")) {
        std::filesystem::copy_file(entry.path(), data / entry.path().filename());
    }
    const std::string shot = std::string(BRELLOW_TEST_OUTPUT) + "/brellow-watch.png";
    const std::string store = std::string(BRELLOW_TEST_OUTPUT) + "/brellow-watch.db";
    std::filesystem::remove(shot);
    // With the store gone too, nothing saved by an earlier run carries over into this one.
    std::filesystem::remove(store);
    // A designer's save, a second into the game: a file cut off mid-edit.
    std::thread designer([&data] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::ofstream(data / "stations.json", std::ios::trunc) << "{\"stations\": [";
    });
    // At 60 frames a second, 240 frames last about four seconds, so the edit made after one second
    // leaves some three for the error to be noticed and drawn before the last frame is saved.
    const Result r = RunBrellow({"--watch", "--data", data.string(), "--frames", "240", "--screenshot", shot, "--store", store},
                                display->name());
    // The join comes before the first ASSERT that follows: a failed ASSERT returns at once, and
    // destroying a thread that is still joinable ends the whole test program.
    designer.join();
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    int width = 0, height = 0, channels = 0;
    // The last argument forces three channels whatever the file holds, so a pixel is three bytes
    // and a row is width * 3.
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << shot;
    // The error panel along the bottom of the portrait canvas (y 680..920 of 1920).
    int red = 0, all = 0;
    // The bounds scale with the picture: at a height of 960 the rows run from 820 up to 930. Every
    // second pixel is read each way, and a twentieth of the width is left out at both sides.
    for (int y = height * 1640 / 1920; y < height * 1860 / 1920; y += 2) {
        for (int x = width / 20; x < width * 19 / 20; x += 2, ++all) {
            const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            // A pixel counts as red when its red is above 100 and its green and blue are both
            // below 70, which leaves out white text and grey.
            red += p[0] > 100 && p[1] < 70 && p[2] < 70 ? 1 : 0;
        }
    }
    stbi_image_free(pixels);
    // More than half is enough, since the error's text covers part of the panel.
    EXPECT_GT(red, all / 2) << "the data's error shows on screen: " << red << " of " << all << " pixels red";
}

}  // namespace
