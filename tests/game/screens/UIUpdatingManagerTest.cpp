/*
 * Exercises the texts and pictures that the in-game interface shows for speed, tap ratings,
 * passenger count and upgrade price. Each test calls a method of the manager on a small scene and
 * reads the labels, images and active flags it changed. Values come from the call, from the shared
 * RoadConfig or, for upgrade steps, from the protected store, which must be bound first. Only the
 * passenger count needs frames to run, as it advances over time.
 */
#include "game/screens/UIUpdatingManager.h"

#include "game/core/EncryptedPrefs.h"
#include "game/driving/DrivingRules.h"
#include "game/driving/RoadConfig.h"
#include "platform/memory/MemoryPreferenceStore.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace brellow;

constexpr double kFrame = 1.0 / 60.0;

// Wires the manager fields these tests use and runs no frame, so the single calls act on a scene
// that has not yet advanced.
struct Fixture {
    engine::Scene scene;
    RoadConfig road;
    UIUpdatingManager* ui = nullptr;

    engine::Text& Label(const char* name) { return scene.CreateObject(name).AddComponent<engine::Text>(); }

    Fixture() {
        engine::Scene::BuildScope scope(scene);
        engine::GameObject& object = scene.CreateObject("UI");
        ui = &object.AddComponent<UIUpdatingManager>();
        ui->roadConfig = &road;
        ui->speed = &Label("speed");
        ui->passengerReachText = &Label("reach");
        ui->transmissionUpgradePrice = &Label("tprice");
        ui->messageForClickEvent = &scene.CreateObject("msg").AddComponent<engine::Image>();
        ui->messages = {"m0", "m1", "m2", "m3"};
        ui->transmissionCoins = &scene.CreateObject("tcoin");
        // The step text is a child of the badge because the upgrade test expects the parent object
        // to be hidden, not just the text.
        engine::GameObject& badge = scene.CreateObject("badge");
        ui->transmissionUpgradeButtonData = &scene.CreateObject("step", &badge).AddComponent<engine::Text>();
    }
};

// The fraction is cut before doubling: 37.9 becomes 37 and shows 74. Doubling first would give
// 75.8 and show 75.
TEST(UIUpdatingManager, SpeedIsTwiceTheTruncatedSpeed) {
    Fixture f;
    f.ui->ChangeSpeedValue(static_cast<int>(37.9f));
    EXPECT_EQ(f.ui->speed->text, "74 MPH");
}

// A bound belongs to the lower band: 52 still gets picture 0, while 52.01 gets picture 1 and a
// bonus of 10. A value above 100 falls back to picture 0 and no bonus. The picture and
// driving::RateTap are checked with the same value, so the two sets of bands cannot drift apart
// unnoticed.
TEST(UIUpdatingManager, RatingBandsIncludeTheirTopBound) {
    struct Case {
        float value;
        int picture;
        int bonus;
    };
    const std::vector<Case> cases = {{0, 0, 0},     {52, 0, 0},     {52.01f, 1, 10}, {85, 1, 10},     {85.01f, 2, 25},
                                     {95, 2, 25},   {95.01f, 3, 50}, {100, 3, 50},    {100.5f, 0, 0}};
    for (const Case& c : cases) {
        Fixture f;
        f.ui->DisplayMessageOfClick(c.value);
        EXPECT_EQ(f.ui->messageForClickEvent->sprite, "m" + std::to_string(c.picture)) << c.value;
        EXPECT_EQ(driving::RateTap(c.value).bonus, c.bonus) << c.value;
    }
}

// Both numbers rise by ten a frame, each stopping at its own target from RoadConfig. From 10/20
// they go to 20/30 and 30/40; the next step would be 40/50 and is held at 35/40.
TEST(UIUpdatingManager, CountUpMovesTenPerFrameAndIgnoresASecondStart) {
    Fixture f;
    f.road.passengerAlreadyTraveled = 35;
    f.road.passengerLimit = 40;
    f.ui->ChangePassengerReachedText(10, 0);
    EXPECT_EQ(f.ui->passengerReachText->text, "10/20");
    // True while the count is running and false once it has finished, whatever the name suggests.
    EXPECT_TRUE(f.ui->isValueReached);
    f.ui->ChangePassengerReachedText(0, 0);  // no effect while running
    const std::vector<std::string> frames = {"20/30", "30/40", "35/40"};
    for (const std::string& expected : frames) {
        f.scene.RunFrame(kFrame);
        EXPECT_EQ(f.ui->passengerReachText->text, expected);
    }
    EXPECT_FALSE(f.ui->isValueReached);
    // One more frame shows that the finished count stays where it is.
    f.scene.RunFrame(kFrame);
    EXPECT_EQ(f.ui->passengerReachText->text, "35/40");
}

// The call without a price shows "Max" and hides the coin and the badge; a price brings them back.
// 1500 is shortened to "1.5K", and the badge shows 3 because two steps are stored for bus 3.
TEST(UIUpdatingManager, MaxHidesCoinAndBadgeAndAPriceShowsThemAgain) {
    platform::MemoryPreferenceStore store;
    engine::Random random;
    // The binding is static and points at this test's locals, so it is cleared at the end, before
    // they go out of scope.
    EncryptedPrefs::Bind(&store, &random, &PrefsKeys::Defaults());
    Fixture f;
    f.road.busNumber = 3;
    EncryptedPrefs::SetInt("transmissionUpgrade3", 2);
    f.ui->ChangeTransmissionUpgradePrice();
    EXPECT_EQ(f.ui->transmissionUpgradePrice->text, "Max");
    EXPECT_FALSE(f.ui->transmissionCoins->activeSelf());
    EXPECT_FALSE(f.ui->transmissionUpgradeButtonData->gameObject().parent()->activeSelf());
    f.ui->ChangeTransmissionUpgradePrice(1500);
    EXPECT_EQ(f.ui->transmissionUpgradePrice->text, "1.5K");
    EXPECT_TRUE(f.ui->transmissionCoins->activeSelf());
    EXPECT_TRUE(f.ui->transmissionUpgradeButtonData->gameObject().parent()->activeSelf());
    EXPECT_EQ(f.ui->transmissionUpgradeButtonData->text, "3") << "steps bought for the bus in use + 1";
    EncryptedPrefs::Bind(nullptr, nullptr, nullptr);
}

}  // namespace
