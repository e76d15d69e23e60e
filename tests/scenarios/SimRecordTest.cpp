// brellow-sim --record: a scripted session recorded as a player's would be
// replays to the same state, pauses, time away and a second game included.
#include "scenarios/SimHarness.h"

#include "engine/ReadFile.h"

#include <gtest/gtest.h>

namespace {

using scenario_testing::RunSim;

// Plays a script while recording it, feeds the recording back as a script, and compares the last
// dump and the whole trace. The trace is the stricter test: two sessions could end in the same
// state by different ways, but not with the same events in the same frames.
TEST(SimRecord, AScriptedSessionReplaysFromItsRecordingToTheSameState) {
    scenario_testing::TempDir dir;
    sim::SimOptions recording;
    recording.recordPath = dir.File("session.txt");
    recording.seed = 11;
    // Store lines before the start draw on the generator: the recording must start it afresh.
    recording.tracePath = dir.File("played.trace");
    const auto played = RunSim(
        "setup\nstore set Coins int 5000\nstore set HighScore int 3\nstart\nwait 2.5\npress PopUpDailyReward/Close\nwait 0.5\npress MainMenu/Play\ndrive early\nwait 1.5\n"
        "pause\nclock +90m\nresume\nwait 1\nquit\nstart\nwait 3\ndump\n",
        recording);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    ASSERT_FALSE(played.lines.empty());

    std::string script;
    ASSERT_TRUE(engine::ReadFile(recording.recordPath, script));
    // The newline in front ties a match to the beginning of a line; setup goes without, so it may
    // open the file. The 90 minutes come back in seconds: 90 x 60 = 5400.
    for (const char* line : {"setup\n", "\nstore set Coins int 5000\n", "\nseed 11\n", "\npause\n", "\nclock +5400s\n", "\nresume\n", "\nquit\nstart\n"})
        EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
    EXPECT_EQ(script.find("drive"), std::string::npos) << "the recording holds the taps, not the command";

    sim::SimOptions replay;
    // No seed is set here: the replay has to take it from the "seed 11" line of the recording.
    replay.tracePath = dir.File("replayed.trace");
    const auto replayed = RunSim(script, replay);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    ASSERT_FALSE(replayed.lines.empty());
    EXPECT_EQ(replayed.lines.back(), played.lines.back());
    std::string playedTrace, replayedTrace;
    ASSERT_TRUE(engine::ReadFile(recording.tracePath, playedTrace));
    ASSERT_TRUE(engine::ReadFile(replay.tracePath, replayedTrace));
    EXPECT_EQ(replayedTrace, playedTrace);
    // Guards against two equal but empty results. A dump without the key counts as 0 and fails as
    // well.
    EXPECT_GT(played.lines.back().value("highScore", 0), 0);
}

// Begins in a wide window and turns to a tall one before Play is pressed, so a replay that missed
// either size would aim its taps at another layout.
TEST(SimRecord, TheWindowsShapeIsRecordedAtTheStartAndWhenItChanges) {
    scenario_testing::TempDir dir;
    sim::SimOptions recording;
    recording.recordPath = dir.File("session.txt");
    recording.tracePath = dir.File("played.trace");
    // Presses go through the hit test: on these shapes they land where each lays the buttons out.
    const auto played = RunSim("setup\nsize 1920x1080\nstart\nwait 2.5\npress PopUpDailyReward/Close\nwait 0.5\n"
                               "size 1170x2532\npress MainMenu/Play\ndrive early\nwait 1\ndump\n",
                               recording);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::string script;
    ASSERT_TRUE(engine::ReadFile(recording.recordPath, script));
    const std::size_t start = script.find("\nstart\nsize 1920x1080\n");
    EXPECT_NE(start, std::string::npos) << script;
    // Searching from the first match proves the order: the new size has to come after the one
    // recorded at the start.
    EXPECT_NE(script.find("\nsize 1170x2532\n", start), std::string::npos) << script;

    sim::SimOptions replay;
    replay.tracePath = dir.File("replayed.trace");
    const auto replayed = RunSim(script, replay);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.lines.back(), played.lines.back());
    std::string playedTrace, replayedTrace;
    ASSERT_TRUE(engine::ReadFile(recording.tracePath, playedTrace));
    ASSERT_TRUE(engine::ReadFile(replay.tracePath, replayedTrace));
    EXPECT_EQ(replayedTrace, playedTrace);
    // Shows that the press really reached Play. Checking one trace is enough, as the two were just
    // found equal.
    EXPECT_NE(playedTrace.find("\"kind\": \"click\", \"name\": \"Play\""), std::string::npos);
}

}  // namespace
