// The recorder's script (store lines, steps, input) and the runner's side of
// it (setup, seed, step, pointer). Whole sessions recorded in the window and
// the browser and replayed are in tests/desktop and tests/browser.
#include "SimHarness.h"

#include "sim/SessionRecorder.h"

#include "engine/Random.h"
#include "game/core/EncryptedPrefs.h"
#include "platform/memory/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using scenario_testing::RunSim;
using PointerEvent = engine::InputObserver::PointerEvent;

// The sink lambda captures this object's address, so a Recording has to stay where it was built: a
// copy's recorder would still append to the first one's text. The string is declared before the
// recorder, so it exists when the recorder is built and outlives it.
struct Recording {
    std::string text;
    sim::SessionRecorder recorder{[this](std::string_view t) { text.append(t); }};
};

/// The lines of `text` that are not comments.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Empty lines are dropped along with the comments, and testing for them first keeps
        // line[0] off an empty string. A # counts only in the first column.
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// An entry whose check holds comes out as one "store set" line without its helper keys, since
// setting it again makes new ones. Anything else comes out as raw "store tamper" lines, so a value
// that failed its check in the recording fails it again in the replay.
TEST(SessionRecorder, TheStoreIsWrittenThroughTheProtectedStoreWhereItsChecksHoldAndExactlyElsewhere) {
    const brellow::PrefsKeys& keys = brellow::PrefsKeys::Defaults();
    platform::MemoryPreferenceStore store;
    engine::Random random(3);
    brellow::EncryptedPrefs::Bind(&store, &random, &keys);
    brellow::EncryptedPrefs::SetInt("HighScore", 1234);
    brellow::EncryptedPrefs::SetFloat("Speed", 0.1f);
    brellow::EncryptedPrefs::SetString("Name", "two words");
    brellow::EncryptedPrefs::SetInt("Level", 3);
    store.SetInt("Level", 9);  // a hand edit: its check fails
    store.SetInt("Music", 0);  // kept unprotected
    // Unbound before recording, so that Begin has only the store and the keys it is handed, and so
    // that the static binding does not outlive these locals.
    brellow::EncryptedPrefs::Bind(nullptr, nullptr, nullptr);
    // Read back instead of spelled out: both were made by the protected write of 3, and the raw
    // write of 9 left them alone. The script has to carry them unchanged, or Level would no longer
    // mismatch on replay.
    const int levelKey = store.GetInt("Level_used_key");
    const std::string levelCheck = store.GetString("Level_encryption_check");

    Recording r;
    sim::RecordingStart start;
    start.clock = {2026, 3, 1, 9, 5, 7};
    start.seed = 42;
    // The two video times end up together in one line, "ads ready finish 5 2". The origin set
    // below shows in none of the expected lines.
    start.videoSeconds = 5;
    start.videoSkipSeconds = 2;
    start.vibrates = false;
    start.origin = "a test";
    r.recorder.Begin(store, keys, start);
    // Store lines come in key order, not in the order of the writes above. The text with a space
    // is quoted, and 0.1f is printed as a float: widened to double it would read
    // 0.10000000149011612. The start line comes last, after everything the game has to find in
    // place.
    EXPECT_EQ(Lines(r.text), (std::vector<std::string>{
                                 "setup",
                                 "store set HighScore int 1234",
                                 "store tamper Level int 9",
                                 "store tamper Level_encryption_check string " + levelCheck,
                                 "store tamper Level_used_key int " + std::to_string(levelKey),
                                 "store tamper Music int 0",
                                 "store set Name string \"two words\"",
                                 "store set Speed float 0.1",
                                 "clock 2026-03-01T09:05:07",
                                 "ads ready finish 5 2",
                                 "vibration none",
                                 "seed 42",
                                 "start",
                             }));
}

TEST(SessionRecorder, EqualStepsShareALineAndAHeldPointersMovesAreWrittenOncePerFrame) {
    Recording r;
    // Written out as 0.016666666666666666, enough digits to read back as the same double, so a
    // replay steps by exactly the recorded time.
    const double dt = 1.0 / 60;
    r.recorder.Frame(dt);
    r.recorder.Frame(dt);
    r.recorder.OnPointer(PointerEvent::Move, {1, 2});  // not held: it reaches no one
    r.recorder.OnPointer(PointerEvent::Down, {540, 960});
    r.recorder.Frame(dt);
    r.recorder.OnPointer(PointerEvent::Move, {541.5f, 950});
    // Replaces the move to 541.5 950 still held back for this frame; just the last position before
    // the Frame call is written, ahead of that frame's step.
    r.recorder.OnPointer(PointerEvent::Move, {542.25f, 940});
    r.recorder.Frame(0.02);
    r.recorder.OnPointer(PointerEvent::Move, {600, 900});
    r.recorder.OnPointer(PointerEvent::Up, {601, 899});  // carries its own position
    r.recorder.OnKey(engine::Key::Escape, true);
    r.recorder.Frame(0.25);
    r.recorder.OnKey(engine::Key::Escape, false);
    r.recorder.Pause();
    // The 90 seconds away become a clock line between pause and resume, so the replayed game finds
    // the later time when it resumes.
    r.recorder.Resume(90);
    // A frame of zero length is still a frame and gets its own step line; leaving it out would
    // shift the replay's frame count.
    r.recorder.Frame(0);
    // End writes the closing dump and shuts the recorder.
    r.recorder.End();
    r.recorder.Frame(dt);  // after the end nothing more is written
    EXPECT_EQ(Lines(r.text), (std::vector<std::string>{
                                 "step 0.016666666666666666 2",
                                 "pointer down 540 960",
                                 "step 0.016666666666666666",
                                 "pointer move 542.25 940",
                                 "step 0.02",
                                 "pointer up 601 899",
                                 "key escape down",
                                 "step 0.25",
                                 "key escape up",
                                 "pause",
                                 "clock +90s",
                                 "resume",
                                 "step 0",
                                 "dump",
                             }));
}

TEST(SessionRecorder, TheWindowsSizeIsWrittenAtTheStartAndAtEachChangeBetweenTheFramesItCameBefore) {
    Recording r;
    const double dt = 1.0 / 60;
    r.recorder.Size(800, 960);
    r.recorder.Frame(dt);
    r.recorder.Size(800, 960);  // unchanged: nothing to replay
    // Joins the frame before it in "step 0.016666666666666666 2": the repeated size wrote nothing,
    // so it did not break the run of equal steps either.
    r.recorder.Frame(dt);
    r.recorder.OnPointer(PointerEvent::Down, {540, 960});
    r.recorder.Frame(dt);
    r.recorder.OnPointer(PointerEvent::Move, {600, 900});
    r.recorder.Size(1170, 2532);  // a move held back comes first: it reached the game first
    r.recorder.Frame(dt);
    // Quit and Start write their own lines but do not forget the last size, which is why the same
    // 1170 x 2532 in the new game adds no line.
    r.recorder.Quit();
    r.recorder.Start();
    r.recorder.Size(1170, 2532);  // the runner keeps the shape across games
    r.recorder.End();
    EXPECT_EQ(Lines(r.text), (std::vector<std::string>{
                                 "size 800x960",
                                 "step 0.016666666666666666 2",
                                 "pointer down 540 960",
                                 "step 0.016666666666666666",
                                 "pointer move 600 900",
                                 "size 1170x2532",
                                 "step 0.016666666666666666",
                                 "quit",
                                 "start",
                                 "dump",
                             }));
}

TEST(RecordingReplay, APointerPressesWhatTheWindowsShapeLaysOutUnderIt) {
    // The daily reward's Close is 380 below the canvas centre. A 1920 x 1080
    // window fits a canvas 1920 high and 3413.3 wide: the centre moves right.
    const std::string close = "pointer down 1706.67 580\nstep 0.02\npointer up 1706.67 580\nstep 0.02\nwait 2\ndump\n";
    // Every press is at y 580, which is 960 - 380. The centre's x is 3413.3 / 2 = 1706.67 in
    // landscape and 1080 / 2 = 540 in portrait. The last two cases pair each shape with the
    // other's x and must leave the popup open, so a hit test that ignored the window's shape would
    // fail here.
    struct Case {
        const char* name;
        std::string script;
        nlohmann::json popups;
    } cases[] = {
        {"landscape from the start", "size 1920x1080\nwait 3\n" + close, nlohmann::json::array()},
        {"resized during the session", "wait 3\nsize 1920x1080\n" + close, nlohmann::json::array()},
        {"the portrait reference: nothing there", "wait 3\n" + close, nlohmann::json::array({"PopUpDailyReward"})},
        {"landscape, pressed where portrait has it", "size 1920x1080\nwait 3\npointer down 540 580\nstep 0.02\n"
         "pointer up 540 580\nstep 0.02\nwait 2\ndump\n", nlohmann::json::array({"PopUpDailyReward"})},
    };
    for (const Case& c : cases) {
        const auto result = RunSim(c.script);
        // The assertion leaves the whole test, not just this round of the loop, so the cases after
        // a failed script do not run; the name in the message tells which one it was.
        ASSERT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        EXPECT_EQ(result.lines.back()["popups"], c.popups) << c.name;
    }
}

TEST(RecordingReplay, ASetUpScriptStartsOnItsOwnStoreClockAndSeedAndStepsByItsOwnTimes) {
    const std::string setUp = "setup\nstore set HighScore int 1234\nclock 2026-03-01T09:00:00\nseed 7\nstart\n";
    const auto result = RunSim(setUp + "step 0.05 3\nstep 0.0125\ndump\nstore get HighScore int\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[0]["highScore"], 1234);
    // Three steps of 0.05 and one of 0.0125 make 4 frames and 0.15 + 0.0125 = 0.1625 s, so both
    // counts begin at zero with the script's start and no other frame slips in. The time is a sum
    // of doubles, hence the tolerance.
    EXPECT_EQ(result.lines[0]["frame"], 4);
    EXPECT_NEAR(result.lines[0]["time"].get<double>(), 0.1625, 1e-9);
    // The same script gives the same run whatever ran before it in the process.
    EXPECT_EQ(RunSim(setUp + "step 0.05 3\nstep 0.0125\ndump\nstore get HighScore int\n").out, result.out);
}

TEST(RecordingReplay, APointerPressAndReleaseOverAButtonClicksItThroughTheHitTest) {
    // The daily reward's Close, where ui.json lays it out (0, -380 from the canvas centre).
    const std::string close = "pointer down 540 580\nstep 0.02\npointer up 540 580\nstep 0.02\nwait 2\ndump\n";
    // The step between down and up puts press and release in different frames, as a real tap would
    // have them, and the wait gives the popup time to close before the dump.
    const auto result = RunSim("wait 3\n" + close);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.lines.back()["popups"], nlohmann::json::array());
    // A release away from the button clicks nothing.
    const auto away = RunSim("wait 3\npointer down 540 580\nstep 0.02\npointer move 100 100\npointer up 100 100\nwait 2\ndump\n");
    EXPECT_EQ(away.lines.back()["popups"], nlohmann::json::array({"PopUpDailyReward"}));
}

}  // namespace
