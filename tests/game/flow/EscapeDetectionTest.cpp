/*
 * Checks when the back key opens and closes the exit question or closes another popup. A test
 * starts the main menu's watch with StartDetectMain, lets frames pass and then presses the key, so
 * waiting times are expressed in frames, 60 to the second. The watch has to be started first and
 * needs its short wait to pass before it reacts.
 */
#include "game/screens/MenuFixture.h"

#include "game/screens/popups/PopUpSetting.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

using namespace brellow;
using menu_test::BackButtonRig;

TEST(EscapeDetection, MainMenuIgnoresBackForThreeTenthsOfASecond) {
    // 0.3 s is 18 frames: a press in frame 17 is not seen, one in frame 19 is.
    BackButtonRig rig;
    rig.escape->StartDetectMain();
    rig.Frames(16);
    rig.PressBack();
    EXPECT_FALSE(rig.exitOpen());
    // The press above took frame 17 itself and this is frame 18, so the next press falls in frame
    // 19.
    rig.Frames(1);
    rig.PressBack();
    EXPECT_TRUE(rig.exitOpen());
    EXPECT_TRUE(rig.escape->isExitPopupOn);
}

TEST(EscapeDetection, BackClosesTheExitQuestionAndOpensItAgainAfterTheWait) {
    BackButtonRig rig;
    rig.escape->StartDetectMain();
    rig.Frames(20);
    rig.PressBack();
    ASSERT_TRUE(rig.exitOpen());
    rig.Frames(1);
    rig.PressBack();
    EXPECT_FALSE(rig.exitOpen());
    EXPECT_FALSE(rig.escape->isExitPopupOn);
    // The closing press restarted the main menu's watch and its wait.
    rig.Frames(16);
    rig.PressBack();
    EXPECT_FALSE(rig.exitOpen());
    rig.Frames(1);
    rig.PressBack();
    EXPECT_TRUE(rig.exitOpen());
}

TEST(EscapeDetection, HoldingBackClosesTheOpenPopupWithoutOpeningTheExitQuestion) {
    BackButtonRig rig;
    PopUpSetting* settings = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        settings = &rig.Popup<PopUpSetting>("PopUpSetting");
    }
    rig.escape->StartDetectMain();
    rig.Frames(20);
    settings->Show();
    ASSERT_TRUE(settings->IsVisible());

    // The key is pressed directly and not with PressBack, so that it stays down until the release
    // below.
    rig.scene.input().KeyPressed(engine::Key::Escape);
    rig.Frames(1);
    EXPECT_FALSE(settings->IsVisible());
    // A full second is well beyond the 0.3 s wait, so a watch that looked at the key's state and
    // not at new presses would open the exit question here.
    rig.Frames(60);  // still held: not a new press
    rig.scene.input().KeyReleased(engine::Key::Escape);
    rig.Frames(1);
    EXPECT_FALSE(rig.exitOpen());
    rig.PressBack();
    EXPECT_TRUE(rig.exitOpen());
}

TEST(EscapeDetection, BackDoesNothingOnceTheMainMenuHid) {
    BackButtonRig rig;
    rig.escape->StartDetectMain();
    rig.Frames(20);
    rig.escape->StopEscapeDetection(false);
    rig.PressBack();
    // Half a second outlasts the wait, so the second press shows that the watch is gone and not
    // merely delayed.
    rig.Frames(30);
    rig.PressBack();
    EXPECT_FALSE(rig.exitOpen());
    EXPECT_FALSE(rig.escape->IsWatching());
}

TEST(EscapeDetection, ASecondMainMenuWatchReplacesTheFirst) {
    // The first watch must not be left running where nothing can stop it.
    BackButtonRig rig;
    rig.escape->StartDetectMain();
    // Five frames are still within the first watch's wait, so it is pending when the second one
    // starts.
    rig.Frames(5);
    rig.escape->StartDetectMain();
    rig.escape->StopEscapeDetection(false);
    rig.Frames(30);
    rig.PressBack();
    EXPECT_FALSE(rig.exitOpen());
}

TEST(EscapeDetection, WatchingAllocatesNothingPerFrame) {
    BackButtonRig rig;
    PopUpSetting* settings = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        settings = &rig.Popup<PopUpSetting>("PopUpSetting");
    }
    rig.escape->StartDetectMain();
    // The wait runs out before counting begins, so only the steady watching is measured.
    rig.Frames(30);
    {
        testing_support::AllocationCounter allocations;
        rig.Frames(30);
        EXPECT_EQ(allocations.Count(), 0u);
    }
    settings->Show();
    // One frame with the popup open passes uncounted, so work done once on opening it does not
    // spoil the measurement.
    rig.Frames(1);
    testing_support::AllocationCounter allocations;
    rig.Frames(30);
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
