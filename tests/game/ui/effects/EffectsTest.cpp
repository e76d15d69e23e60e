/*
 * Runs the small visual effects in test scenes and checks them by frame count, taking 60 frames as
 * one second. The rigs build the objects and wire their pointers inside a BuildScope; the tests
 * then start an effect, step the scene to just before and just after a change is due, and compare.
 * Effects that remove themselves are looked up by name, and the message effect is also judged by
 * whether the scene's buttons respond.
 */
#include "game/screens/MenuFixture.h"

#include "game/driving/RoadConfig.h"
#include "game/flow/GameStateManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/ui/effects/MoveUpAndFadeText.h"
#include "game/ui/effects/MoveUpFadeAway.h"
#include "game/ui/effects/RotateObject.h"
#include "game/ui/effects/ShiningItem.h"
#include "game/ui/effects/UpgradeMessageAnim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace brellow;

// One floating text beside the counter display it refreshes. The display's animator serves as the
// probe: its trigger count shows how often the counter was refreshed.
struct FloatingTextRig : menu_test::SceneRig {
    RoadConfig road;
    UIUpdatingManager* display = nullptr;
    MoveUpAndFadeText* effect = nullptr;
    engine::Text* label = nullptr;
    engine::Animator* pulse = nullptr;

    explicit FloatingTextRig(float alpha) {
        engine::Scene::BuildScope scope(scene);
        engine::GameObject& ui = scene.CreateObject("UI");
        display = &ui.AddComponent<UIUpdatingManager>();
        display->roadConfig = &road;
        display->passengerReachText = &scene.CreateObject("Reach").AddComponent<engine::Text>();
        pulse = &ui.AddComponent<engine::Animator>();
        display->coinPassengerAnim = pulse;
        engine::GameObject& floating = scene.CreateObject("Floating");
        label = &floating.AddComponent<engine::Text>();
        label->color.a = alpha;
        effect = &floating.AddComponent<MoveUpAndFadeText>();
        effect->text = label;
    }
    // Looks the object up by name, since the effect and label pointers must not be used once the
    // effect has removed its object.
    [[nodiscard]] bool gone() const { return scene.Find("Floating") == nullptr; }
    [[nodiscard]] int refreshes() const { return pulse->triggerCount(); }
};

TEST(MoveUpAndFadeText, ShowsTheCountThenFadesOutAfterASecondAndRefreshesTheCounterOnce) {
    FloatingTextRig rig(1.0f);
    rig.Frames(1);
    rig.effect->Enable(3);
    EXPECT_EQ(rig.label->text, "+3 Passenger\nReached");
    // A baseline, so that triggers from the start-up frame do not count as refreshes by the
    // effect.
    const int before = rig.refreshes();
    rig.Frames(118);  // 1 s wait and most of the 1 s fade
    EXPECT_FALSE(rig.gone());
    EXPECT_EQ(rig.refreshes(), before);
    rig.Frames(4);
    EXPECT_TRUE(rig.gone());
    EXPECT_EQ(rig.refreshes(), before + 1);
    rig.Frames(10);
    EXPECT_EQ(rig.refreshes(), before + 1);
}

// With alpha already 0 nothing is left to fade, so the object goes as soon as its wait is over:
// about 60 frames for the text and about 30 for the sprite. Each check stands one frame on either
// side of that point.
TEST(FloatingEffects, ATransparentOneGoesInTheFirstFadeStep) {
    {
        FloatingTextRig rig(0.0f);
        rig.Frames(1);
        rig.effect->Enable(1);
        rig.Frames(59);
        EXPECT_FALSE(rig.gone());
        rig.Frames(2);
        EXPECT_TRUE(rig.gone());
    }
    {
        menu_test::SceneRig rig;
        {
            engine::Scene::BuildScope scope(rig.scene);
            engine::GameObject& sprite = rig.scene.CreateObject("Sprite");
            auto& image = sprite.AddComponent<engine::Image>();
            image.color.a = 0;
            sprite.AddComponent<MoveUpFadeAway>().text = &image;
        }
        rig.Frames(29);
        EXPECT_NE(rig.scene.Find("Sprite"), nullptr);
        rig.Frames(2);
        EXPECT_EQ(rig.scene.Find("Sprite"), nullptr);
    }
}

TEST(FloatingEffects, DriftStopsAtTheTargetPoint) {
    menu_test::SceneRig rig;
    engine::GameObject* sprite = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        sprite = &rig.scene.CreateObject("Sprite");
        sprite->transform().SetPosition({0, 4.9f, 0});
        auto& image = sprite->AddComponent<engine::Image>();
        sprite->AddComponent<MoveUpFadeAway>().text = &image;
    }
    // Half a second of drift at that speed would cover 0.25 units and reach 5.15, so the exact 5
    // shows the stop. The sprite must still exist here, as its position is read through the
    // pointer.
    rig.Frames(30);  // 0.1 units at 0.5 a second takes 0.2 s
    const engine::Vec3 at = sprite->transform().position();
    EXPECT_FLOAT_EQ(at.y, 5);
    EXPECT_FLOAT_EQ(at.x, 0);
}

// The cycle is one second of wait, one of sweep and one of pause. Frame counts add up over the
// test: 59 is still in the wait, 90 is 1.5 s and so half of the sweep, 125 is in the pause, and
// 185 is about 0.08 s into the second sweep.
TEST(ShiningItem, WaitsSweepsPausesAndSweepsAgain) {
    // The material outlives the scene: the item leaves it at rest when destroyed.
    ShineMaterial material;
    menu_test::SceneRig rig;
    {
        engine::Scene::BuildScope scope(rig.scene);
        engine::GameObject& item = rig.scene.CreateObject("Item");
        item.AddComponent<engine::Image>();
        item.AddComponent<ShiningItem>().material = &material;
    }
    rig.Frames(1);
    EXPECT_FLOAT_EQ(material.width, 0.2f);
    EXPECT_FLOAT_EQ(material.timeController, 0);
    rig.Frames(58);  // still in the first second's wait
    EXPECT_FLOAT_EQ(material.timeController, 0);
    rig.Frames(31);  // half way through the sweep
    EXPECT_NEAR(material.timeController, 0.5f, 0.05f);
    rig.Frames(35);  // sweep over: band hidden for the pause
    EXPECT_FLOAT_EQ(material.width, 0);
    EXPECT_FLOAT_EQ(material.timeController, 1);
    rig.Frames(60);  // pause over: the next sweep is under way
    EXPECT_FLOAT_EQ(material.width, 0.2f);
    EXPECT_LT(material.timeController, 0.2f);
}

TEST(RotateObject, TheTurnPerFrameGrowsByTheSpeedEachSecond) {
    menu_test::SceneRig rig;
    RotateObject* spin = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        spin = &rig.scene.CreateObject("Flare").AddComponent<RotateObject>();
        spin->rotationSpeed = 10;
    }
    rig.Frames(1);
    spin->StartRotation();
    // At 10 a second each step adds 1/6, so 10 takes 60 steps. These 59 frames make about 9.83,
    // which means StartRotation takes the first step itself.
    rig.Frames(59);
    EXPECT_NEAR(spin->Angle(), 10, 0.01f);
    spin->StopRotation();
    rig.Frames(30);
    EXPECT_NEAR(spin->Angle(), 10, 0.01f);
}

// A message image that starts transparent, with the event system known to both the scene and the
// run flow.
struct MessageRig : menu_test::SceneRig {
    engine::GameObject* events = nullptr;
    UpgradeMessageAnim* message = nullptr;
    engine::Image* image = nullptr;

    MessageRig() {
        {
            engine::Scene::BuildScope scope(scene);
            events = &scene.CreateObject("EventSystem");
            scene.SetEventSystem(events);
            scene.CreateObject("RunFlow").AddComponent<GameStateManager>().eventSystem = events;
            engine::GameObject& object = scene.CreateObject("Message");
            image = &object.AddComponent<engine::Image>();
            image->color.a = 0;
            message = &object.AddComponent<UpgradeMessageAnim>();
            message->mainImage = image;
            message->passengerUpgrade = "passenger";
            message->transmissionUpgrade = "transmission";
        }
        Frames(130);  // past the start-up input pause
    }
};

TEST(UpgradeMessageAnim, BlocksButtonsForTheFadeInAndOutThenGivesThemBack) {
    MessageRig rig;
    for (int round = 0; round < 2; ++round) {  // the object is off after each fade-out
        // The flag picks the sprite: true for transmission, false for passenger. The second round
        // also shows that the call works on an object left inactive by the first.
        rig.message->StartShowingImage(round == 0);
        EXPECT_EQ(rig.image->sprite, round == 0 ? "transmission" : "passenger");
        EXPECT_FALSE(rig.scene.ButtonsRespond());
        // Fade-in and fade-out together take about two seconds: at 110 frames (1.83 s) the buttons
        // are still blocked, at 125 (2.08 s) they respond again.
        rig.Frames(110);
        EXPECT_FALSE(rig.scene.ButtonsRespond()) << round;
        rig.Frames(15);
        EXPECT_TRUE(rig.scene.ButtonsRespond()) << round;
        EXPECT_FALSE(rig.message->gameObject().activeSelf());
    }
}

TEST(UpgradeMessageAnim, AnOpaqueImageStartsFadingOutAtOnce) {
    MessageRig rig;
    rig.image->color.a = 1;
    rig.message->StartShowingImage(false);
    // No frame has run since the call, so the first fade-out step must happen inside it.
    EXPECT_LT(rig.image->color.a, 1);
}

}  // namespace
