/*
 * Checks which levels the level-up popup pays for and that none is paid twice. Reaching a level is
 * worth 100 coins times its number, and a jump pays the sum of the levels passed. Showing the
 * popup adds what is newly due to the pending reward; claiming moves that into the coin manager
 * and clears it. The popup compares the current level with those already accounted for, so the
 * level in place before play matters.
 */
#include "game/screens/MenuFixture.h"

#include "game/economy/CoinManager.h"
#include "game/screens/popups/PopUpLevelUp.h"
#include "game/world/LevelManager.h"

#include <gtest/gtest.h>

namespace {

using namespace brellow;

struct Rig : menu_test::SceneRig {
    LevelManager* level = nullptr;
    CoinManager* coins = nullptr;
    PopUpLevelUp* popup = nullptr;

    explicit Rig(int startLevel) {
        {
            engine::Scene::BuildScope scope(scene);
            level = &scene.CreateObject("Level").AddComponent<LevelManager>();
            coins = &scene.CreateObject("Coins").AddComponent<CoinManager>();
            popup = &Popup<PopUpLevelUp>("PopUpLevelUp");
            popup->coinManager = coins;
            popup->levelnumberData = &scene.CreateObject("Level").AddComponent<engine::Text>();
            popup->levelRewardData = &scene.CreateObject("Reward").AddComponent<engine::Text>();
        }
        // Set before the first frame, so that a later Show pays only for levels above it.
        level->level = startLevel;
        Frames(1);
    }
    // Sets the level directly and shows the popup, leaving out the passenger count that raises
    // levels in play.
    void LevelUpTo(int newLevel) {
        level->level = newLevel;
        popup->Show();
    }
};

// From 3 to 5 pays levels 4 and 5: 400 + 500 = 900.
TEST(PopUpLevelUp, TwoLevelsAtOncePayBoth) {
    Rig rig(3);
    rig.LevelUpTo(5);
    EXPECT_EQ(rig.popup->levelnumberData->text, "5");
    EXPECT_EQ(rig.popup->levelRewardData->text, "900");
    rig.popup->ClaimReward();
    EXPECT_DOUBLE_EQ(rig.coins->CoinAmount, 900);
    EXPECT_EQ(rig.popup->reward, 0);
}

// After level 4 is claimed, level 5 offers 500 alone, not the 900 that counting from the starting
// level would give.
TEST(PopUpLevelUp, EachLevelIsPaidOnceWhileTheGameStaysOpen) {
    Rig rig(3);
    rig.LevelUpTo(4);
    rig.popup->ClaimReward();
    rig.LevelUpTo(5);
    EXPECT_EQ(rig.popup->levelRewardData->text, "500");
    rig.popup->ClaimReward();
    EXPECT_DOUBLE_EQ(rig.coins->CoinAmount, 400 + 500);
}

TEST(PopUpLevelUp, LevelsRebuiltAtStartAreNotPaidAgain) {
    // A game start on a store that holds 100 delivered passengers:
    // the rebuild climbs to level 4 one step a frame, announcing nothing.
    menu_test::SceneRig again;
    LevelManager* level = nullptr;
    PopUpLevelUp* popup = nullptr;
    {
        engine::Scene::BuildScope scope(again.scene);
        level = &again.scene.CreateObject("Level").AddComponent<LevelManager>();
        popup = &again.Popup<PopUpLevelUp>("PopUpLevelUp");
        level->popUpLevel = popup;
    }
    // The false argument marks a quiet rebuild; the true one below marks passengers delivered in
    // play. Ten frames leave room for a climb of one level a frame.
    level->IncreaseTotalPassenger(100, false);
    again.Frames(10);
    ASSERT_EQ(level->level, 4);
    level->IncreaseTotalPassenger(60, true);  // 160: level 5
    again.Frames(5);
    // Only level 5 is owed. Had the rebuilt levels counted as well, the 400 for level 4 and the
    // lower ones would be in this sum.
    EXPECT_EQ(popup->reward, 500);
}

// With no claim in between, the 200 for level 2 stays and the 300 for level 3 is added.
TEST(PopUpLevelUp, UnclaimedRewardsAddUp) {
    Rig rig(1);
    rig.LevelUpTo(2);
    rig.LevelUpTo(3);
    EXPECT_EQ(rig.popup->levelRewardData->text, "500");
}

// The first level is excluded and the last included: 3 to 5 is 400 + 500, and 1 to 2 is 200. An
// equal or lower target yields 0, never a negative reward. Each case has a new rig because rewards
// add up.
TEST(PopUpLevelUp, RewardCountsOnlyLevelsAbove) {
    struct Case {
        int from, to, reward;
    };
    for (const Case c : {Case{3, 5, 900}, Case{1, 2, 200}, Case{4, 4, 0}, Case{5, 3, 0}}) {
        Rig rig(1);
        rig.popup->SetLevelReward(c.from, c.to);
        EXPECT_EQ(rig.popup->reward, c.reward) << c.from << " to " << c.to;
    }
}

}  // namespace
