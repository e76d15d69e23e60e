// The music channel plays by itself whenever it is enabled: from the start,
// again when the settings switch it back on, and a saved "off" holds.
#include "scenarios/RunSession.h"

#include <gtest/gtest.h>

namespace {

using scenario_testing::kToMenu;
using scenario_testing::RunSession;

TEST(Music, PlaysFromTheStartStopsWithItsSwitchAndStaysOffAcrossARestart) {
    RunSession session(kToMenu +
                       "press MainMenu/Settings\nwait 0.5\n"
                       "press PopUpSetting/Music\nwait 0.5\n"   // off
                       "press PopUpSetting/Music\nwait 0.5\n"   // on: plays again
                       "press PopUpSetting/Music\nwait 0.5\n"   // off, and saved so
                       "quit\nstart\nwait 1\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    const auto music = session.Events("sound", "music_theme");
    // At the start, when switched back on, and as the restarted game builds its
    // channel, which the saved switch turns off again before the first frame.
    ASSERT_EQ(music.size(), 3u);
    EXPECT_LE(music[0]["frame"].get<long long>(), 1);
    EXPECT_GT(music[1]["frame"].get<long long>(), music[0]["frame"].get<long long>() + 60) << "again when switched on";
    ASSERT_EQ(session.output.size(), 1u);
    EXPECT_EQ(session.output[0]["music"], false);
}

}  // namespace
