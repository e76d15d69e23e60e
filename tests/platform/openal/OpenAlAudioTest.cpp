// Runs on OpenAL Soft's "null" output, so no sound card is needed; what the
// output asked of OpenAL is read back from OpenAL itself.

#include "platform/audio/ClipSynth.h"
#include "platform/openal/OpenAlAudio.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Services.h"

#include "platform/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using engine::AudioSource;
using testing_support::LogCapture;

// OpenAL writes nothing when a query fails, so an invalid source reads as 0, which is none of the
// playing or stopped states.
ALint SourceInt(ALuint id, ALenum what) {
    ALint value = 0;
    alGetSourcei(id, what, &value);
    return value;
}

float SourceFloat(ALuint id, ALenum what) {
    float value = 0.0f;
    alGetSourcef(id, what, &value);
    return value;
}

/// An output on the null device and one channel object in a scene using it.
class OpenAlAudioTest : public testing::Test {
protected:
    // OpenAL Soft reads its back-end list once, when the first device opens.
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

    void SetUp() override {
        audio = std::make_unique<platform::OpenAlAudio>();
        // Skipping here also keeps the test body from running, so no test meets the scene and
        // channel that were not created.
        if (!audio->HasDevice()) GTEST_SKIP() << "OpenAL Soft's null output is not available";
        scene = std::make_unique<engine::Scene>(engine::Services{.audio = audio.get()});
        channel = &scene->CreateObject("channel").AddComponent<AudioSource>();
    }

    // Clip and loop flag are set before Play, so the sound starts with both already in place.
    // Calling it again on a sounding channel is how the tests switch clips.
    void Play(std::string_view clip, bool loop) {
        channel->SetClip(clip);
        channel->loop = loop;
        channel->Play();
    }

    // The order of these members matters: they are destroyed in reverse, so the scene goes before
    // the output it points to, and the log is still there to take whatever either of them reports
    // while closing down.
    LogCapture log;
    std::unique_ptr<platform::OpenAlAudio> audio;
    std::unique_ptr<engine::Scene> scene;
    // Belongs to the scene; it must not be used once its object has been destroyed.
    AudioSource* channel = nullptr;
};

TEST_F(OpenAlAudioTest, EveryClipIsABufferOfItsOwnLength) {
    for (const platform::ClipInfo& clip : platform::Clips()) {
        const ALuint buffer = audio->BufferOf(clip.name);
        ASSERT_NE(buffer, 0u) << clip.name;
        ALint bytes = 0, rate = 0;
        alGetBufferi(buffer, AL_SIZE, &bytes);
        alGetBufferi(buffer, AL_FREQUENCY, &rate);
        // The clips are 16-bit mono, so the buffer holds two bytes for each sample.
        EXPECT_EQ(std::size_t(bytes), platform::SampleCount(clip) * 2) << clip.name;
        EXPECT_EQ(rate, platform::kClipSampleRate) << clip.name;
        EXPECT_EQ(audio->ClipLength(clip.name), platform::ClipSeconds(clip)) << clip.name;
    }
    EXPECT_EQ(audio->ClipLength("no_such_clip"), 0.0f);
    // Asking for the length of an unknown clip gives 0 without a log line; only trying to play one
    // is reported.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(OpenAlAudioTest, PlayHandsTheChannelToOpenAl) {
    struct Case {
        const char* clip;
        bool loop;
        float volume, pitch;
    };
    const Case cases[] = {
        {"bus01_engine", true, 0.8f, 1.2f},  // gear 3 on the engine channel
        {"music_theme", true, 0.3f, 1.0f},   // ducked music
        {"game_over", false, 0.8f, 1.0f},
        {"coin_collected", false, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Set before Play, so the source has to take over values that were already there. Changes
        // made while sounding are tested separately below.
        channel->SetVolume(c.volume);
        channel->SetPitch(c.pitch);
        Play(c.clip, c.loop);
        const ALuint id = audio->SourceOf(*channel);
        ASSERT_NE(id, 0u) << c.clip;
        EXPECT_EQ(ALuint(SourceInt(id, AL_BUFFER)), audio->BufferOf(c.clip)) << c.clip;
        EXPECT_EQ(SourceInt(id, AL_LOOPING), c.loop ? AL_TRUE : AL_FALSE) << c.clip;
        EXPECT_FLOAT_EQ(SourceFloat(id, AL_GAIN), c.volume) << c.clip;
        EXPECT_FLOAT_EQ(SourceFloat(id, AL_PITCH), c.pitch) << c.clip;
        // A clip that does not loop may already have run out by the time its state is read, so
        // only looping ones are held to it.
        if (c.loop) {
            EXPECT_EQ(SourceInt(id, AL_SOURCE_STATE), AL_PLAYING) << c.clip;
        }
    }
}

TEST_F(OpenAlAudioTest, ChangesFollowWhileSounding) {
    Play("bus01_engine", true);
    // Fetched once, before the changes: they must reach this same source and not a replacement.
    const ALuint id = audio->SourceOf(*channel);
    struct Case {
        float volume, pitch, expectedPitch;
    };
    // A pitch OpenAL cannot take is held just above zero.
    const Case cases[] = {{0.8f, 1.0f, 1.0f}, {0.4f, 0.6f, 0.6f}, {0.0f, 1.3f, 1.3f}, {1.0f, 0.0f, 0.01f}};
    for (const Case& c : cases) {
        channel->SetVolume(c.volume);
        channel->SetPitch(c.pitch);
        EXPECT_FLOAT_EQ(SourceFloat(id, AL_GAIN), c.volume);
        EXPECT_FLOAT_EQ(SourceFloat(id, AL_PITCH), c.expectedPitch);
        // Even at volume 0 the source goes on playing; muting must not stop the clip.
        EXPECT_EQ(SourceInt(id, AL_SOURCE_STATE), AL_PLAYING);
    }
}

TEST_F(OpenAlAudioTest, StopAndDisableSilenceTheChannel) {
    Play("music_theme", true);
    const ALuint id = audio->SourceOf(*channel);
    channel->Stop();
    EXPECT_EQ(SourceInt(id, AL_SOURCE_STATE), AL_STOPPED);

    channel->Play();
    EXPECT_EQ(SourceInt(id, AL_SOURCE_STATE), AL_PLAYING);
    channel->SetEnabled(false);
    EXPECT_EQ(SourceInt(id, AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(OpenAlAudioTest, ANewClipCutsOffTheOneBefore) {
    Play("music_theme", true);
    const ALuint id = audio->SourceOf(*channel);
    Play("bus02_engine", true);
    // The channel keeps its one source. OpenAL refuses a new buffer on a source that is playing,
    // so the old clip has to be stopped before the new one is attached.
    EXPECT_EQ(audio->SourceOf(*channel), id);
    EXPECT_EQ(ALuint(SourceInt(id, AL_BUFFER)), audio->BufferOf("bus02_engine"));
    EXPECT_EQ(SourceInt(id, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(OpenAlAudioTest, OneShotsPlayBesideTheChannelAndStopWithIt) {
    Play("bus01_engine", true);
    channel->SetVolume(0.5f);
    channel->PlayOneShot("music_theme", 0.5f);  // long, so it still sounds when checked
    const ALuint shot = audio->LatestOneShot();
    ASSERT_NE(shot, 0u);
    EXPECT_NE(shot, audio->SourceOf(*channel));
    EXPECT_EQ(ALuint(SourceInt(shot, AL_BUFFER)), audio->BufferOf("music_theme"));
    // The channel's volume times the shot's own scale: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(SourceFloat(shot, AL_GAIN), 0.25f);
    EXPECT_EQ(SourceInt(audio->SourceOf(*channel), AL_SOURCE_STATE), AL_PLAYING);

    channel->SetVolume(1.0f);
    // The shot keeps its scale of 0.5 and follows the channel's new volume: 1.0 * 0.5 = 0.5.
    EXPECT_FLOAT_EQ(SourceFloat(shot, AL_GAIN), 0.5f);
    channel->Stop();
    EXPECT_EQ(SourceInt(shot, AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(OpenAlAudioTest, MoreOneShotsThanThePoolCutOffTheOldest) {
    ALuint first = 0;
    // With eight sources used in turn, the ninth shot (i = 8) lands on the source of the first
    // one. The clip is long, so the earlier shots are still sounding and one has to be cut off.
    for (int i = 0; i < 9; ++i) {
        channel->PlayOneShot("music_theme", 1.0f);
        if (i == 0) first = audio->LatestOneShot();
    }
    EXPECT_EQ(audio->LatestOneShot(), first);
    EXPECT_EQ(SourceInt(first, AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(OpenAlAudioTest, AnUnknownClipIsReportedOnceAndPlaysSilently) {
    Play("no_such_clip", true);
    channel->Play();
    channel->PlayOneShot("no_such_clip", 1.0f);
    const ALuint id = audio->SourceOf(*channel);
    EXPECT_NE(SourceInt(id, AL_SOURCE_STATE), AL_PLAYING);
    // Two plays and a one-shot of the same unknown name make a single line. The ASSERT guards the
    // index below.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("no_such_clip"), std::string::npos);

    Play("", false);  // a channel without a clip is reported as well
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(OpenAlAudioTest, ADestroyedChannelGivesBackItsSource) {
    Play("bus01_engine", true);
    channel->PlayOneShot("music_theme", 1.0f);
    // Both ids are noted beforehand, because the channel cannot be asked for its source once it is
    // gone.
    const ALuint id = audio->SourceOf(*channel);
    const ALuint shot = audio->LatestOneShot();
    scene->Destroy(channel->gameObject());
    // The checks wait for a whole frame, so the scene can carry out the destruction.
    scene->RunFrame(1.0 / 60.0);
    EXPECT_EQ(alIsSource(id), AL_FALSE);
    EXPECT_EQ(audio->LatestOneShot(), 0u);
    // The channel's own source is deleted, but the shot's source still answers with a real state:
    // it is only stopped, and stays available for other one-shots.
    EXPECT_EQ(SourceInt(shot, AL_SOURCE_STATE), AL_STOPPED);
}

TEST(OpenAlAudioWithoutDevice, SaysSoOnceAndStaysSilent) {
    // This test stands outside the fixture, so it has to choose the back end itself in case it is
    // the first to open a device.
    setenv("ALSOFT_DRIVERS", "null", 1);
    LogCapture log;
    platform::OpenAlAudio audio("no such device");
    EXPECT_FALSE(audio.HasDevice());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);

    // Declared after the output, so the scene is destroyed first and does not outlive what it
    // points to.
    engine::Scene scene(engine::Services{.audio = &audio});
    AudioSource& channel = scene.CreateObject("channel").AddComponent<AudioSource>();
    channel.SetClip("game_over");
    channel.Play();
    channel.SetPitch(1.2f);
    channel.PlayOneShot("coin_collected");
    channel.PlayOneShot("no_such_clip");
    EXPECT_EQ(audio.SourceOf(channel), 0u);
    EXPECT_EQ(audio.BufferOf("game_over"), 0u);
    // Lengths still answer, so the game's timing does not depend on a sound card.
    EXPECT_EQ(audio.ClipLength("game_over"), platform::ClipSeconds(platform::Clips()[std::size_t(platform::FindClip("game_over"))]));
    // The channel counts as playing although no source exists, so game code that waits for a sound
    // behaves as it would with a device.
    EXPECT_TRUE(channel.isPlaying());
    channel.Stop();
    scene.Destroy(channel.gameObject());
    scene.RunFrame(1.0 / 60.0);
    // Still only the warning from the start: neither the calls without a source nor the unknown
    // clip name added a line.
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
