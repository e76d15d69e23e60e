// The headless runner itself: script faults, the protected-store commands
// across a restart, the clock, presses where a finger would land, the
// trace's stamps, and byte-for-byte determinism.
#include "scenarios/SimHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using scenario_testing::RunSim;
using scenario_testing::TempDir;

// Reads a trace file into one JSON object a line, in file order. A path that cannot be opened
// gives an empty list, as getline fails at once; a line that is not JSON throws, so a damaged
// trace ends the test instead of passing as missing events.
std::vector<nlohmann::json> ReadTrace(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

TEST(RunnerScript, BadLinesStopBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Each script follows a first line that writes the store, to show that nothing ran.
    const Case cases[] = {
        {"wait 1\nbogus 3\n", "line 3: unknown command \"bogus\""},
        {"# comment\n\nwait soon\n", "line 4: wait: \"soon\" is not a number of seconds from 0 to 1e7"},
        {"frames -1\n", "line 2: frames: \"-1\" is not a whole number from 0 to 1e9"},
        // Figures too large to run are refused, not run as no frames at all.
        {"wait 1e300\n", "line 2: wait: \"1e300\" is not a number of seconds from 0 to 1e7"},
        {"hold MainMenu/Play 1e20\n", "line 2: hold: \"1e20\" is not a number of seconds from 0 to 1e7"},
        {"frames 9223372036854775807\n", "line 2: frames: \"9223372036854775807\" is not a whole number from 0 to 1e9"},
        {"store set HighScore long 3\n", "line 2: store: \"long\" is not int, float or string"},
        {"store set HighScore int 3.5\n", "line 2: store: \"3.5\" is not a 32-bit integer"},
        {"store get HighScore\n", "line 2: usage: store get KEY int|float|string"},
        {"clock +3 weeks\n", "line 2: usage: clock +DURATION|-DURATION|LOCAL-ISO-TIME"},
        {"key escape hold\n", "line 2: key: \"hold\" is not press, down or up"},
        {"drive fast\n", "line 2: drive: unknown policy \"fast\""},
        {"drive mix 50 50\n", "line 2: usage: drive mix PERFECT EARLY LATE MISS"},
        {"drive mix 50 -1 0 0\n", "line 2: drive mix: \"-1\" is not a share from 0 to 1000000"},
        {"drive mix 0 0 0 0\n", "line 2: drive mix: every share is 0"},
        {"dump now\n", "line 2: dump takes no arguments"},
        {"text \"GamePlay/Speed\n", "line 2: a quoted word has no closing quote"},
        {"setup\n", "line 2: setup must be the script's first command"},
        {"step -0.1\n", "line 2: step: \"-0.1\" is not a number of seconds from 0 to 1e7"},
        {"step 0.016 0\n", "line 2: step: \"0\" is not a count of frames"},
        {"pointer press 1 2\n", "line 2: pointer: \"press\" is not down, move or up"},
        {"pointer down 540\n", "line 2: usage: pointer down|move|up X Y"},
        {"pointer up 540 nan\n", "line 2: pointer: \"nan\" is not a canvas y"},
        {"seed -4\n", "line 2: seed: \"-4\" is not a whole number"},
        {"vibration maybe\n", "line 2: vibration: \"maybe\" is not on or none"},
        {"size 540\n", "line 2: size: \"540\" is not WIDTHxHEIGHT from 1x1 to 16384x16384"},
        {"size 0x960\n", "line 2: size: \"0x960\" is not WIDTHxHEIGHT from 1x1 to 16384x16384"},
        {"size 540x16385\n", "line 2: size: \"540x16385\" is not WIDTHxHEIGHT from 1x1 to 16384x16384"},
        {"size 540x960 2\n", "line 2: usage: size WIDTHxHEIGHT"},
        {"ads ready finish 5 soon\n", "line 2: ads: \"soon\" is not a number of seconds from 0 to 1e7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new folder for each case: a store file left behind by one script would make the probe
        // of the next one fail for the wrong reason.
        TempDir dir;
        sim::SimOptions options;
        options.storePath = dir.File("store.db");
        // The write comes first on purpose. A runner that executed commands as it read them would
        // create the store before it met the bad line.
        const auto result = RunSim(std::string("store set Marker int 1\n") + c.script, options);
        EXPECT_EQ(result.exitCode, 2);
        // Compared whole, not searched, so a second message or a stray warning beside the expected
        // one fails the case.
        EXPECT_EQ(result.err, std::string(c.message) + "\n");
        EXPECT_TRUE(result.out.empty());
        // Nothing ran: the first line's write never happened.
        std::ifstream probe(options.storePath);
        // Opening a file for reading does not create it, so good() would be true here only if the
        // run itself had made the store.
        EXPECT_FALSE(probe.good());
    }
}

// Both scripts are well formed, so they pass the reading stage and fail while running, with 1
// instead of 2. 3000000 days are about 8214 years and 800000 days about 2190, so from a clock set
// in this century the first lands past 9999 and the second before year 1.
TEST(RunnerScript, AClockMovedOutsideTheYearsOneTo9999FailsWithItsLine) {
    const auto result = RunSim("clock +3000000d\ndump\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "line 1: clock +3000000d moves the wall clock outside the years 1 to 9999\n");
    const auto back = RunSim("clock -800000d\n");
    EXPECT_EQ(back.exitCode, 1);
    EXPECT_EQ(back.err, "line 1: clock -800000d moves the wall clock outside the years 1 to 9999\n");
}

TEST(RunnerScript, CommandsOnAQuitGameFailWithTheirLine) {
    const auto result = RunSim("quit\nwait 1\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "line 2: wait: the game is not running (it quit; use start)\n");
}

// Three keys are written with the game down and one of them is then tampered with, so the two left
// alone show that a failed check costs just its own key. The start in the middle makes the game
// load the values from the store before they are read back.
TEST(RunnerStore, TamperedKeyReadsAsDefaultAfterRestartOthersKeepTheirValues) {
    TempDir dir;
    sim::SimOptions options;
    options.storePath = dir.File("store.db");
    // Written while the game is closed, so its own saves on quit cannot overwrite them.
    const auto result = RunSim(
        "quit\n"
        "store set HighScore int 120\n"
        "store set AmountOfCoins string 2500\n"
        "store set TimerRemain int 90\n"
        "store tamper HighScore int 999999\n"
        "start\n"
        "store get HighScore int\n"
        "store get AmountOfCoins string\n"
        "store get TimerRemain int\n"
        "wait 1\n"
        "dump\n",
        options);
    // Stops the test here on failure: the checks below index the output, which holds one line for
    // each of the three reads and one for the dump.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 4u);
    // Comparing the serialized text pins the type as well as the value: 0 and "0" would differ.
    // The library keeps an object's keys sorted and dumps without spaces, so the text is stable.
    EXPECT_EQ(result.lines[0].dump(), R"({"key":"HighScore","value":0})");
    EXPECT_EQ(result.lines[1].dump(), R"({"key":"AmountOfCoins","value":"2500"})");
    EXPECT_EQ(result.lines[2].dump(), R"({"key":"TimerRemain","value":90})");
    // The game read them at start: the tampered best score as the default, the coins as saved.
    EXPECT_EQ(result.lines[3]["highScore"], 0);
    // A lower bound, since the game runs for a second between the start and the dump and may have
    // more coins than were saved by then.
    EXPECT_GE(result.lines[3]["coins"].get<double>(), 2500);

    // A second process on the same file sees the same.
    const auto again = RunSim("store get AmountOfCoins string\nstore get HighScore int\n", options);
    // The same options name the same store file, so this runner starts from what the first one
    // left there, its saves on closing included.
    ASSERT_EQ(again.lines.size(), 2u);
    // The coins are stored as text, so they are read as a string and converted before they can be
    // compared as a number.
    EXPECT_GE(std::stod(again.lines[0]["value"].get<std::string>()), 2500);
    EXPECT_EQ(again.lines[1]["value"], 0);
}

// At 60 frames a second, 1.5 s are 90 frames, and 30 more make 120 frames or 2.0 s. The two-hour
// clock step stands between the two dumps, so if it leaked into game time the second one would
// show about 7202 s.
TEST(RunnerTime, WaitAndFramesAdvanceGameTimeClockDoesNot) {
    const auto result = RunSim("wait 1.5\ndump\nframes 30\nclock +2h\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[0]["frame"], 90);
    // Allows for a few units in the last place, since a sixtieth of a second has no exact binary
    // form.
    EXPECT_DOUBLE_EQ(result.lines[0]["time"].get<double>(), 1.5);
    EXPECT_EQ(result.lines[1]["frame"], 120);
    EXPECT_DOUBLE_EQ(result.lines[1]["time"].get<double>(), 2.0);
}

// Plays one script twice with equal seeds and compares raw bytes, so the order of keys, the
// spacing and the formatting of numbers count too. Quitting and starting again inside the script
// puts a second game under the same demand.
TEST(RunnerDeterminism, SameScriptStoreAndSeedGiveTheSameOutputAndTrace) {
    const std::string script =
        "wait 2.5\ntap\nstore set Score int 7\nstore get Score int\ndump\npause\nresume\nquit\nstart\nwait 1\ndump\n";
    std::string outputs[2], traces[2];
    for (int run = 0; run < 2; ++run) {
        // Each run gets an empty folder, or the second would start from the store the first one
        // saved. The two folder names differ, so a path written to the output or the trace would
        // also break the equality.
        TempDir dir;
        sim::SimOptions options;
        options.storePath = dir.File("store.db");
        options.tracePath = dir.File("trace.jsonl");
        options.seed = 42;
        const auto result = RunSim(script, options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        outputs[run] = result.out;
        // Read after RunSim has returned, when the runner that wrote the trace no longer exists.
        std::ifstream trace(options.tracePath);
        // Stream buffer iterators copy the bytes as they are; formatted reading would skip white
        // space and hide differences in it.
        traces[run].assign(std::istreambuf_iterator<char>(trace), {});
    }
    // Two empty outputs would compare equal and prove nothing.
    EXPECT_FALSE(outputs[0].empty());
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(traces[0], traces[1]);
}

// Separates two kinds of failed press. A target that is covered or not shown ends the script with
// exit code 1, whereas one that is reached while input is locked leaves a note in standard error
// and lets the script go on to exit 0.
TEST(RunnerFinger, PressAndHoldFailNamingWhatIsInTheWayOfAFinger) {
    struct Case {
        const char* name;
        const char* script;
        const char* message;
    };
    // The "covered by" messages stop after the popup's name and slash, leaving open which of its
    // parts lies on top. In the last two cases the gift is closed first, so the refusal is about
    // the target itself and not about the popup over it.
    const Case cases[] = {
        {"under the first-start gift", "wait 2.5\npress MainMenu/Play\n",
         "line 2: press MainMenu/Play ignored: covered by PopUpDailyReward/"},
        {"held under it", "wait 2.5\nhold MainMenu/AddPassenger 1\n",
         "line 2: hold MainMenu/AddPassenger ignored: covered by PopUpDailyReward/"},
        {"a screen not in view", "wait 2.5\npress PopUpDailyReward/Close\nwait 1\npress GameOver/Home\n",
         "line 4: press GameOver/Home ignored: not shown"},
        {"a closed popup", "wait 2.5\npress PopUpDailyReward/Close\nwait 1\npress PopUpDailyReward/Close\n",
         "line 4: press PopUpDailyReward/Close ignored: not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RunSim(c.script);
        EXPECT_EQ(result.exitCode, 1);
        // Searched for, not compared whole, because the expected text may be just the beginning of
        // the line.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Reached but refused (the buttons unlock 2 s after the start): said, and the script goes on.
    const auto locked = RunSim("wait 0.5\npress MainMenu/Settings\ndump\n");
    // The press comes at 0.5 s, well inside the 2 s lock. Exit code 0 shows that the dump after it
    // was still reached.
    EXPECT_EQ(locked.exitCode, 0) << locked.err;
    EXPECT_NE(locked.err.find("line 2: press MainMenu/Settings ignored: input locked"), std::string::npos) << locked.err;
}

// Follows one script through two games. Waiting 2.5 s runs 150 frames, so the press falls in frame
// 151 of session 1; after quit and start the session becomes 2 and the frame count begins again at
// 0. The three dumps are taken before the quit, right after the start and one frame later.
TEST(RunnerTrace, EventsCarryTheSessionAndTheFrameTheyHappenIn) {
    TempDir dir;
    sim::SimOptions options;
    options.tracePath = dir.File("trace.jsonl");
    const auto result = RunSim("wait 2.5\npress PopUpDailyReward/Close\nwait 1\ndump\nquit\nstart\ndump\nframes 1\ndump\n", options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[0]["session"], 1);
    // start runs no frame: its dump shows the game before its first frame.
    EXPECT_EQ(result.lines[1]["session"], 2);
    EXPECT_EQ(result.lines[1]["frame"], 0);
    EXPECT_EQ(result.lines[1]["screen"], "");
    EXPECT_EQ(result.lines[2]["screen"], "MainMenu");
    // The checks in the loop are conditional, so a trace without such events would pass them all.
    // These flags make sure each branch was entered.
    bool sawClick = false, sawBuild = false;
    for (const auto& event : ReadTrace(options.tracePath)) {
        if (event["kind"] == "click") {
            sawClick = true;
            EXPECT_EQ(event["frame"], 151) << "the press runs in frame 151 (150 frames waited)";
            EXPECT_EQ(event["session"], 1);
        }
        if (event["session"] == 2 && event["frame"] == 0) {
            sawBuild = true;
            EXPECT_EQ(event["time"], 0) << "recorded while start built the game";
        }
        if (event["session"] == 2) {
            // The second game runs a single frame, so its events belong to frame 0 or 1. Had the
            // count carried on from the first game, whose two waits alone run 210 frames, the
            // numbers would be far above that.
            EXPECT_LE(event["frame"].get<long long>(), 1) << event.dump();
        }
    }
    EXPECT_TRUE(sawClick);
    EXPECT_TRUE(sawBuild);
}

// Covers two kinds of reads in one script: a key before and after a plain write, then the same key
// through the protected read, and the fill of pictures through the text command. Each of these six
// commands prints one line, which fixes the indexes below.
TEST(RunnerReads, PlainKeysAndPictureFillsHaveAValueRead) {
    // The switches are saved plain on quit (0 on, 1 off); the ring of the revive offer fills over 5 s.
    const auto result = RunSim(
        "store plain Music int\nstore tamper Music int 1\nstore plain Music int\nstore get Music int\n"
        "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\ntext PopUpBusShop/TransmissionBar01\n"
        "ads ready\npress MainMenu/Play\ndrive miss\nwait 2.1\ntext PopUpRevive/Fill\nwait 2.5\ntext PopUpRevive/Fill\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 6u) << result.out;
    EXPECT_EQ(result.lines[0]["value"], 0) << "absent reads as 0";
    EXPECT_EQ(result.lines[1]["value"], 1) << "the plain value as written";
    EXPECT_EQ(result.lines[2]["value"], 0) << "the protected read of a plain key fails its check";
    const double bar = result.lines[3]["fill"];
    EXPECT_GE(bar, 0.0);
    EXPECT_LE(bar, 1.0);
    // The two reads are 2.5 s apart, half of the 5 s the ring takes, so growth is clearly visible
    // while the ring must still be short of full at the second.
    const double early = result.lines[4]["fill"], later = result.lines[5]["fill"];
    EXPECT_GT(later, early) << "the ring fills as the offer runs";
    EXPECT_LT(later, 1.0);
}

// Plays a run of perfect taps and then a missed one, so that the trace holds gear changes as well
// as a failure. The first pass checks each sound on its own; the second ties engine sounds to gear
// events.
TEST(RunnerTrace, SoundsNameTheirChannelPitchAndVolume) {
    TempDir dir;
    sim::SimOptions options;
    options.tracePath = dir.File("trace.jsonl");
    const auto result = RunSim("wait 2.5\npress PopUpDailyReward/Close\nwait 1\npress MainMenu/Play\ndrive perfect\nwait 2\n"
                               "ads none\npress GameOver/NoThanks\nwait 3\npress MainMenu/Play\ndrive miss\nwait 4\n",
                               options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto trace = ReadTrace(options.tracePath);
    int sounds = 0, engineAtGear = 0, gameOver = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const auto& e = trace[i];
        if (e["kind"] != "sound") continue;
        ++sounds;
        EXPECT_TRUE(e["channel"] == "MusicChannel" || e["channel"] == "EffectsChannel" || e["channel"] == "EngineChannel")
            << e.dump();
        EXPECT_GT(e["pitch"].get<double>(), 0) << e.dump();
        EXPECT_GT(e["volume"].get<double>(), 0) << e.dump();
        EXPECT_LE(e["volume"].get<double>(), 1) << e.dump();
        if (e["name"] == "game_over") {
            ++gameOver;
            EXPECT_EQ(e["channel"], "EngineChannel");
            EXPECT_EQ(e["pitch"], 1) << "the failure sounds at normal pitch";
        }
    }
    // Each gear's engine sound, in the gear's frame, a tenth higher per gear.
    for (const auto& gear : trace) {
        if (gear["kind"] != "gear") continue;
        // Searches the whole trace for each gear, because a sound of the same frame may be
        // recorded before or after the gear event.
        for (const auto& e : trace) {
            // The frame number alone can link the two events because this script never quits:
            // numbers begin again with a new game, so a quit and start added here would call for
            // comparing the session too.
            if (e["kind"] != "sound" || e["frame"] != gear["frame"] || e["channel"] != "EngineChannel") continue;
            ++engineAtGear;
            // The gear's number sets the pitch: gear 1 sounds at 1.0, gear 2 at 1.1 and gear 4 at
            // 1.3. The tolerance absorbs rounding in the written decimals.
            EXPECT_NEAR(e["pitch"].get<double>(), 1 + 0.1 * (gear["value"].get<double>() - 1), 1e-6) << e.dump();
        }
    }
    EXPECT_GT(sounds, 5);
    // Gears without a matching sound are passed over silently by the loops, so a minimum of
    // matches keeps the pitch check from being empty.
    EXPECT_GE(engineAtGear, 3);
    EXPECT_EQ(gameOver, 1);
}

}  // namespace
