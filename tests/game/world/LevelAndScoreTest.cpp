// Level thresholds (20, then doubling), one level-up per frame announced
// once, and the high score settled at the end of a run.
#include "game/driving/DrivingRig.h"

#include "engine/Animator.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

namespace {

// A level manager with its two texts, progress bar and badge animator attached, so that a level
// change can be read from the labels and the recorder.
class LevelRig : public driving_test::WorldScene {
public:
    LevelRig() {
        engine::Scene::BuildScope build(scene);
        level = &Add<brellow::LevelManager>("Level");
        level->levelText = &Add<engine::Text>("LevelText");
        level->passengerText = &Add<engine::Text>("PassengerText");
        level->lvlCompleteBar = &Add<engine::Image>("Bar");
        level->LevelUpAnim = &Add<engine::Animator>("LevelBadge");
    }
    brellow::LevelManager* level = nullptr;
};

TEST(LevelManager, TwentyDeliveredPassengersMakeLevelTwo) {
    LevelRig rig;
    rig.Frames(1);
    rig.level->IncreaseTotalPassenger(19, true);
    EXPECT_EQ(rig.level->Level(), 1);
    EXPECT_EQ(rig.level->passengerText->text, "19/20");
    // The total reaches the threshold of 20 and is not reset: the next threshold is 40, so the
    // label reads 20/40 and the bar stands at 20 / 40 = 0.5.
    rig.level->IncreaseTotalPassenger(1, true);
    rig.Frames(1);
    EXPECT_EQ(rig.level->Level(), 2);
    EXPECT_EQ(rig.level->passengerText->text, "20/40");
    EXPECT_EQ(rig.level->levelText->text, "2");
    EXPECT_FLOAT_EQ(rig.level->lvlCompleteBar->fillAmount, 0.5f);
    EXPECT_EQ(rig.recorder.Count("trigger:LevelBadge.LevelUp"), 1);
}

TEST(LevelManager, AHundredAtOnceTakesThreeFramesAndOneAnnouncement) {
    LevelRig rig;
    rig.Frames(1);
    // The total of 100 passes 20, 40 and 80 but not 160, which makes level 4. The first level
    // comes inside the call and the next two in one frame each; the badge waits for the frame
    // after that, when no further level is due.
    rig.level->IncreaseTotalPassenger(100, true);
    EXPECT_EQ(rig.level->Level(), 2);
    rig.Frames(2);
    EXPECT_EQ(rig.level->Level(), 4);
    EXPECT_EQ(rig.recorder.Count("trigger:LevelBadge.LevelUp"), 0);
    rig.Frames(1);
    EXPECT_EQ(rig.recorder.Count("trigger:LevelBadge.LevelUp"), 1);
    EXPECT_EQ(rig.level->passengerText->text, "100/160");
    rig.Frames(3);
    EXPECT_EQ(rig.recorder.Count("trigger:LevelBadge.LevelUp"), 1);
    EXPECT_EQ(rig.recorder.Count("levelUp:level=4"), 1);
}

TEST(LevelManager, SavedCountsAtStartRebuildTheLevelQuietly) {
    LevelRig rig;
    rig.Frames(1);
    rig.level->IncreaseTotalPassenger(30, false);
    // The totals add up to 50: past 20 and 40 but short of 80, hence level 3 and the label 50/80.
    // The badge trigger is expected twice, once for each level gained.
    rig.level->IncreaseTotalPassenger(20, false);
    rig.Frames(4);
    EXPECT_EQ(rig.level->Level(), 3);
    EXPECT_EQ(rig.level->passengerText->text, "50/80");
    EXPECT_EQ(rig.recorder.Count("trigger:LevelBadge.LevelUp"), 2);
}

// The two analytics components are there so that the end of a run leaves events the recorder can
// count.
class ScoreRig : public driving_test::WorldScene {
public:
    ScoreRig() {
        engine::Scene::BuildScope build(scene);
        score = &Add<brellow::ScoreManager>("Score");
        Add<brellow::ProgressionAnalytics>("Progression");
        Add<brellow::AppEventAnalytics>("AppEvents");
    }
    brellow::ScoreManager* score = nullptr;
};

TEST(ScoreManager, HighScoreIsBeatenOnlyByAHigherFloatScore) {
    struct Case {
        float score;
        int highScoreAfter;
        const char* event;
    };
    // The comparison uses the float score, while the stored value drops the fraction. So 123.9
    // beats 123 and is announced although 123 is stored again, 123.0 only equals it and counts as
    // a completed game, and 150.5 is stored as 150.
    const Case cases[] = {{123.9f, 123, "analytics:New High Score"}, {123.0f, 123, "analytics:Game Complete"}, {150.5f, 150, "analytics:New High Score"}};
    for (const Case& c : cases) {
        ScoreRig rig;
        // Must be written before the first frame, by which time the manager has read it, as the
        // assertion below confirms. Writing it in each round also undoes what the round before
        // stored.
        brellow::EncryptedPrefs::SetInt("HighScore", 123);
        rig.Frames(1);
        ASSERT_EQ(rig.score->highScore, 123);
        rig.score->IncreaseScore(c.score);
        rig.score->CheckHighScore();
        EXPECT_EQ(rig.score->highScore, c.highScoreAfter) << c.score;
        EXPECT_EQ(brellow::EncryptedPrefs::GetInt("HighScore"), c.highScoreAfter) << c.score;
        EXPECT_EQ(rig.recorder.Count(c.event), 1) << c.score;
        EXPECT_EQ(rig.score->score, 0.0f) << "the next run starts from 0";
    }
}

}  // namespace
