/*
 * Checks the offer of coins earned while the game was closed. SetReward adds to the amount on
 * offer and restarts a one-second wait, after which the popup appears. The player then takes the
 * amount once through GetReward or, after a video, twice through GiveReward; whichever comes first
 * uses up the offer. Whether a video is ready decides only if the double button can be pressed.
 */
#include "game/screens/MenuFixture.h"

#include "game/economy/CoinManager.h"
#include "game/screens/popups/PopUpOfflineEarning.h"
#include "game/services/RewardAdsHandler.h"
#include "platform/services/LocalRewardedVideoService.h"

#include <gtest/gtest.h>

namespace {

using namespace brellow;

// A base before the scene's, so the service outlives the scene's teardown.
struct Videos {
    platform::LocalRewardedVideoService videos;
};

struct Rig : Videos, menu_test::SceneRig {
    PopUpOfflineEarning* popup = nullptr;
    CoinManager* coins = nullptr;
    engine::ParticleSystem* burst = nullptr;

    explicit Rig(bool videoReady = true) {
        // Set before the scene is built, so the video state is known from the first frame on.
        videos.SetReady(videoReady);
        {
            engine::Scene::BuildScope scope(scene);
            // The popup is given no pointer to this handler, yet the service set here decides the
            // state of its double button.
            auto& ads = scene.CreateObject("Ads").AddComponent<RewardAdsHandler>();
            ads.service = &videos;
            coins = &scene.CreateObject("Coins").AddComponent<CoinManager>();
            popup = &Popup<PopUpOfflineEarning>("PopUpOfflineEarning");
            popup->coinManager = coins;
            popup->rewardDataText = &scene.CreateObject("Text").AddComponent<engine::Text>();
            popup->doubleRewardButton = &scene.CreateObject("Double").AddComponent<engine::Button>();
            burst = &scene.CreateObject("Burst").AddComponent<engine::ParticleSystem>();
            popup->rewardPopUp = burst;
        }
        Frames(1);
    }
    [[nodiscard]] const std::string& text() const { return popup->rewardDataText->text; }
};

// The second amount arrives after half a second and restarts the wait. 59 frames later, 89 after
// the first amount (1.48 s), nothing shows yet, so the first wait no longer counts. Two frames on,
// the sum 120 + 30 = 150 appears.
TEST(PopUpOfflineEarning, AmountsAddUpAndShowOnceASecondAfterTheLastOne) {
    Rig rig;
    rig.popup->SetReward(120);
    rig.Frames(30);
    rig.popup->SetReward(30);
    rig.Frames(59);
    EXPECT_FALSE(rig.popup->IsVisible());
    rig.Frames(2);
    EXPECT_TRUE(rig.popup->IsVisible());
    // The doubled spaces belong to the expected text; the comparison is exact.
    EXPECT_EQ(rig.text(), "You've  earned\n150  coins\nwhile  offline");
    EXPECT_FLOAT_EQ(rig.popup->rewardValue, 150);
}

// Zero and negative amounts are ignored altogether: they do not change the sum or the text, and
// they do not cancel the wait already running. 120 frames are two seconds, well past it.
TEST(PopUpOfflineEarning, NothingAboveZeroLeavesTheOfferAndItsPendingShowAlone) {
    for (float value : {0.0f, -40.0f}) {
        Rig rig;
        rig.popup->SetReward(120);
        const std::string before = rig.text();
        rig.popup->SetReward(value);
        rig.Frames(120);
        EXPECT_TRUE(rig.popup->IsVisible()) << value << ": the 120 coins offered are still shown";
        EXPECT_EQ(rig.text(), before) << value;
        EXPECT_FLOAT_EQ(rig.popup->rewardValue, 120) << value;
    }
}

TEST(PopUpOfflineEarning, TakePaysOnceAndTakeDoublePaysTwice) {
    struct Case {
        bool watched;
        double coins;
    };
    for (const Case c : {Case{false, 150}, Case{true, 300}}) {
        Rig rig;
        rig.popup->SetReward(150);
        rig.Frames(61);
        // No frame runs between this reading and the payment, so the idle income cannot enter the
        // difference.
        const double before = rig.coins->CoinAmount;  // the idle income pays too
        c.watched ? rig.popup->GiveReward() : rig.popup->GetReward();
        EXPECT_DOUBLE_EQ(rig.coins->CoinAmount - before, c.coins);
        EXPECT_EQ(rig.burst->playCount(), 1);
        // The popup is not expected to vanish at once; it has a second in which to close after the
        // payment.
        rig.Frames(60);
        EXPECT_FALSE(rig.popup->IsVisible());
    }
}

// GiveReward is called after the plain take, as when a video ends late. The gain stays at 100,
// where paying both would make 300.
TEST(PopUpOfflineEarning, ATakeDuringTheDoubleVideoIsNotPaidAgainByTheVideo) {
    Rig rig;
    rig.popup->SetReward(100);
    rig.Frames(61);
    const double before = rig.coins->CoinAmount;
    rig.popup->GetReward();
    rig.popup->GiveReward();
    EXPECT_DOUBLE_EQ(rig.coins->CoinAmount - before, 100);
}

// A missing video does not hold back the offer: the popup still appears and only the double button
// is switched off.
TEST(PopUpOfflineEarning, DoubleButtonIsOffWhileNoVideoIsReady) {
    for (const bool ready : {false, true}) {
        Rig rig(ready);
        rig.popup->SetReward(100);
        rig.Frames(61);
        EXPECT_TRUE(rig.popup->IsVisible());
        EXPECT_EQ(rig.popup->doubleRewardButton->interactable, ready);
    }
}

}  // namespace
