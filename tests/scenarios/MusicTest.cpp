// The music channel plays by itself whenever it is enabled: from the start,
// again when the settings switch it back on, and a saved "off" holds.
#include "scenarios/RunSession.h"

#include "engine/Audio.h"
#include "engine/Ui.h"
#include "game/presentation/SoundManager.h"
#include "game/scene/GameParts.h"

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

TEST(Music, StoredSwitchesAreAppliedAtStartToTheChannelsAndTheControls) {
    // Stored as the game writes them (0 on, 1 off), in the plain store.
    RunSession session("quit\nstore tamper Music int 1\nstore tamper SFX int 1\nstore tamper Vibrate int 1\nstart\n" +
                       kToMenu + "dump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    const brellow::GameParts& parts = session.game().parts();
    const brellow::SoundManager& sound = *parts.soundManager;
    EXPECT_FALSE(sound.isMusicOn);
    EXPECT_FALSE(sound.MusicSource->enabled()) << "no theme while music is off";
    EXPECT_FALSE(sound.MusicSource->isPlaying());
    EXPECT_FALSE(sound.audioSource->enabled());
    EXPECT_FALSE(sound.audioSource_2->enabled());
    EXPECT_FALSE(sound.isVibrateOn);
    // The switches show it: a ticked toggle stands for off.
    EXPECT_TRUE(session.game().FindElement("PopUpSetting/Music")->GetComponent<engine::Toggle>()->isOn);
    EXPECT_TRUE(session.game().FindElement("PopUpSetting/Vibrate")->GetComponent<engine::Toggle>()->isOn);
}

TEST(Music, SwitchingMusicOnAfterAStartWithItStoredOffPlaysTheTheme) {
    RunSession session("quit\nstore tamper Music int 1\nstart\n" + kToMenu +
                       "press MainMenu/Settings\nwait 0.5\npress PopUpSetting/Music\nwait 0.5\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    // Once as the first game starts, once as the second builds its channel (off
    // before its first frame), and once more when switched on in the settings.
    const auto music = session.Events("sound", "music_theme");
    ASSERT_EQ(music.size(), 3u);
    EXPECT_EQ(music[2]["session"], 2);
    EXPECT_GT(music[2]["frame"].get<long long>(), 150) << "the theme starts when switched on";
    EXPECT_EQ(session.output.back()["music"], true);
    EXPECT_TRUE(session.game().parts().soundManager->MusicSource->isPlaying());
}

}  // namespace
