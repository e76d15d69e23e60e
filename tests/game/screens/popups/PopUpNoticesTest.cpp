// The small popups: not enough coins, exit, bus shop, daily reward.
#include "game/screens/MenuFixture.h"

#include "game/screens/popups/PopUpBusShop.h"
#include "game/screens/popups/PopUpDailyReward.h"
#include "game/screens/popups/PopUpNotEnoughCoin.h"
#include "game/ui/UITransitions.h"
#include "platform/headless/HeadlessApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace brellow;
using menu_test::BackButtonRig;

// Shows do not stack: however often the popup was asked for, a single hide takes it down.
TEST(PopUpNotEnoughCoin, TwoShowsNeedOneHide) {
    BackButtonRig rig;
    PopUpNotEnoughCoin* popup = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        popup = &rig.Popup<PopUpNotEnoughCoin>("PopUpNotEnoughCoin");
    }
    popup->Show();
    popup->Show();
    popup->Hide();
    EXPECT_FALSE(popup->IsVisible());
    // A second hide while it is down changes nothing, and a show works again.
    popup->Hide();
    popup->Show();
    EXPECT_TRUE(popup->IsVisible());
}

// The first press is used by the popup, which closes within that frame and can be shown again.
// After a third of a second the next press reaches the menu's watch and opens the exit question.
TEST(PopUpNotEnoughCoin, HeldBackClosesItAndTheMenuWatchResumes) {
    BackButtonRig rig;
    PopUpNotEnoughCoin* popup = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        popup = &rig.Popup<PopUpNotEnoughCoin>("PopUpNotEnoughCoin");
    }
    popup->Show();
    rig.PressBack();
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_TRUE(popup->isShowAvail);
    rig.Frames(20);
    rig.PressBack();
    EXPECT_TRUE(rig.exitOpen());
}

TEST(PopUpExit, YesClosesTheGame) {
    // Declared before the rig, so it outlives the scene that holds its address.
    platform::HeadlessApplication application;
    engine::Services services;
    services.application = &application;
    menu_test::SceneRig rig(services);
    PopUpExit* popup = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        popup = &rig.Popup<PopUpExit>("PopUpExit");
    }
    popup->YesClick();
    EXPECT_TRUE(application.quitRequested);
}

// The reset runs on its own delay of 0.4 s, not on the end of the 0.2 s hide transition. After 23
// frames (0.38 s) the list is still scrolled; after 25 (0.42 s) it is back at the top.
TEST(PopUpBusShop, ListIsResetFourTenthsOfASecondAfterHidingEvenWithAShortHideTransition) {
    BackButtonRig rig;
    PopUpBusShop* shop = nullptr;
    engine::RectTransform* list = nullptr;
    auto hide = std::make_unique<HideTransition>(*FindTransitionShape("HorizontalGo"), Edge::Left);
    hide->animationTime = 0.2f;
    hide->animationCurve = engine::Curve::Linear01();
    {
        engine::Scene::BuildScope scope(rig.scene);
        shop = &rig.Popup<PopUpBusShop>("PopUpBusShop");
        shop->hideAnimation = hide.get();
        list = &rig.scene.CreateObject("List", shop->content).AddComponent<engine::RectTransform>();
        shop->shopTransform = list;
    }
    // Lets the components start before the popup is first shown.
    rig.Frames(1);
    shop->Show();
    // Only y is expected to return to 0. The non-zero x and z would reveal a reset that cleared
    // the whole position.
    list->transform().SetPosition({3, 250, 4});
    shop->Hide();
    rig.Frames(23);  // 0.38 s
    EXPECT_EQ(list->transform().position().y, 250);
    rig.Frames(2);  // 0.42 s
    const engine::Vec3 reset = list->transform().position();
    EXPECT_EQ(reset.y, 0);
    EXPECT_FLOAT_EQ(reset.x, 3);
    EXPECT_FLOAT_EQ(reset.z, 4);
}

// Opening without the timer shows the reward view, a plain Show the timer view. Opening both ways
// in turn on one popup checks that the first choice does not stick.
TEST(PopUpDailyReward, EachOpeningShowsItsOwnView) {
    BackButtonRig rig;
    PopUpDailyReward* popup = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        popup = &rig.Popup<PopUpDailyReward>("PopUpDailyReward");
        popup->timerScreen = &rig.scene.CreateObject("Timer");
        popup->rewardScreen = &rig.scene.CreateObject("Reward");
    }
    popup->ShowPopUpWithoutTimer();
    EXPECT_FALSE(popup->timerScreen->activeSelf());
    EXPECT_TRUE(popup->rewardScreen->activeSelf());
    // Closes the first view with the back key, so the second opening starts from a hidden popup.
    rig.PressBack();
    EXPECT_FALSE(popup->IsVisible());
    popup->Show();
    EXPECT_TRUE(popup->timerScreen->activeSelf());
    EXPECT_FALSE(popup->rewardScreen->activeSelf());
}

}  // namespace
