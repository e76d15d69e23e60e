/*
 * Buys transmission and passenger steps through the shop and checks that one press carries through
 * everything that depends on it: purse, saved step count, live bus figures, price label, button
 * and popup. Steps are saved per bus under keys ending in its index, and the price grows with the
 * number already bought. A refused press must leave purse and figures untouched. Saved steps and
 * model figures have to be set before the rig starts with a balance, because starting loads the
 * bus from them.
 */
#include "ShopRig.h"

#include <gtest/gtest.h>

namespace {

using namespace economy_test;

TEST(BusUpdates, TransmissionStepsCostTheBasePriceTimesTheStepNumber) {
    struct Case {
        const char* what;
        int stepsBought;
        double balance;
        bool bought;
        const char* priceLabel;  // after the press
    };
    // A step costs 50 times its number. With two bought, the third costs 150 and the label then
    // asks 200 for the fourth. Four steps fill the gap between 4 and 8 gears, so the fourth
    // purchase turns the label to "Max".
    const Case cases[] = {
        {"first step, exact balance", 0, 50, true, "100"},
        {"third step costs 150", 2, 150, true, "200"},
        {"one coin short", 2, 149, false, "150"},
        {"last step shows Max", 3, 200, true, "Max"},
        {"at the ceiling nothing happens", 4, 1000, false, "Max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopRig rig;
        brellow::EncryptedPrefs::SetInt("transmissionUpgrade0", c.stepsBought);
        rig.models[0].numberOfGears = 4;
        rig.models[0].maxNumberOfGears = 4 + 4;
        rig.Start(c.balance);
        // Read after the start, so it already includes the saved steps: with two bought it is 6.
        const int gears = rig.road.numberOfGears;

        rig.upgrades->UpdateTransmission();
        EXPECT_EQ(rig.road.numberOfGears, gears + (c.bought ? 1 : 0));
        EXPECT_EQ(ShopRig::Stored("transmissionUpgrade0"), c.stepsBought + (c.bought ? 1 : 0));
        // Each case that buys starts with exactly the price, so the purse must end at zero.
        EXPECT_DOUBLE_EQ(rig.coins->CoinAmount, c.bought ? 0 : c.balance);
        EXPECT_EQ(rig.ui->transmissionUpgradePrice->text, c.priceLabel);
        const bool atMax = std::string(c.priceLabel) == "Max";
        EXPECT_EQ(rig.ui->transmissionUpgrade->interactable, !atMax);
        EXPECT_EQ(rig.ui->transmissionUpgradeButtonData->gameObject().parent()->activeSelf(), !atMax);  // the next-step number
        EXPECT_EQ(rig.popUpUpdate->IsVisible(), c.bought);
        // The message depends on the price alone: 149 is below 150. At the ceiling 1000 would
        // cover a fifth step at 250, so the press is refused without it.
        EXPECT_EQ(rig.Spawned("NotEnoughCoinTransmission"), c.balance < 50.0 * (c.stepsBought + 1) ? 1 : 0);
    }
}

TEST(BusUpdates, PassengerStepsRaiseTheLimitAndMayPassTheCeiling) {
    struct Case {
        const char* what;
        int limit, rate, ceiling;
        double balance;
        int limitAfter;
        const char* message;
        const char* priceLabel;
    };
    // The ceiling decides whether another step may be bought and doesn't cut the step itself: from
    // 10 below a ceiling of 12, a rate of 4 leads to 14, and then the label says "Max".
    const Case cases[] = {
        {"10 to 15", 10, 5, 40, 100, 15, "10 Passenger's => 15 Passenger's", "200"},
        {"the last step overshoots", 10, 4, 12, 100, 14, "10 Passenger's => 14 Passenger's", "Max"},
        {"short", 10, 5, 40, 99, 10, "", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopRig rig;
        rig.models[0].passengerLimit = c.limit;
        rig.models[0].passengerUpgradeRate = c.rate;
        rig.models[0].maxPassengerLimit = c.ceiling;
        rig.Start(c.balance);

        rig.upgrades->UpdatePassenger();
        // A purchase shows as a changed limit, which works because no case has a rate of zero.
        const bool bought = c.limitAfter != c.limit;
        EXPECT_EQ(rig.road.passengerLimit, c.limitAfter);
        EXPECT_EQ(ShopRig::Stored("upgradedPassengerLimit0"), bought ? 1 : 0);
        EXPECT_DOUBLE_EQ(rig.coins->CoinAmount, bought ? 0 : c.balance);
        EXPECT_EQ(rig.upgrades->upgradeValueText->text, c.message);
        EXPECT_EQ(rig.ui->passengerReachText->text, "0/" + std::to_string(c.limitAfter));
        EXPECT_EQ(rig.ui->passengerUpgradePrice->text, c.priceLabel);
        EXPECT_EQ(rig.ui->passengerUpgrade->interactable, std::string(c.priceLabel) != "Max");
        EXPECT_EQ(rig.Spawned("NotEnoughCoinPassenger"), bought ? 0 : 1);
        if (bought) {
            EXPECT_EQ(rig.upgrades->updateMessageImg->sprite, "passengerUpgrade");
            // The shop's bar of this bus follows the step.
            EXPECT_FLOAT_EQ(rig.shop->data[0].passengerLevelImage->fillAmount,
                            static_cast<float>(c.limitAfter) / static_cast<float>(c.ceiling));
        }
    }
}

TEST(BusUpdates, AFullBusIsOfferedPassengersAgainAfterACapacityStep) {
    ShopRig rig;
    brellow::EncryptedPrefs::SetInt("PassengerTraveled0", 10);  // delivered up to the limit of 10
    rig.Start(100);
    // With 10 delivered on a limit of 10 there is no room, so nobody waits. The step makes room,
    // and the offer must return at once, without a reload.
    ASSERT_EQ(rig.passengers->passengers, 0);
    rig.upgrades->UpdatePassenger();
    EXPECT_EQ(rig.passengers->passengers, 1);
}

TEST(BusUpdates, EachBusKeepsItsOwnSteps) {
    ShopRig rig;
    brellow::EncryptedPrefs::SetInt("transmissionUpgrade0", 1);
    rig.Start(1000);
    // Switches to the third bus, while the step saved for the first one stays in storage.
    rig.Use(2);
    rig.upgrades->UpdateTransmission();
    rig.upgrades->UpdatePassenger();
    EXPECT_EQ(ShopRig::Stored("transmissionUpgrade2"), 1);
    EXPECT_EQ(ShopRig::Stored("upgradedPassengerLimit2"), 1);
    EXPECT_EQ(ShopRig::Stored("transmissionUpgrade0"), 1);
    EXPECT_EQ(ShopRig::Stored("upgradedPassengerLimit0"), 0);
    // Both purchases are charged as first steps, 50 and 100, leaving 850. Had the first bus's step
    // counted, the transmission would have cost 100.
    EXPECT_DOUBLE_EQ(rig.coins->CoinAmount, 1000 - 50 - 100);
}

TEST(BusUpdates, TheUpgradePopupHidesOneAndAHalfSecondsAfterEachStep) {
    ShopRig rig;
    rig.Start(10000);
    rig.upgrades->UpdateTransmission();
    EXPECT_TRUE(rig.popUpUpdate->IsVisible());
    EXPECT_EQ(rig.upgrades->particles->playCount(), 1);
    rig.session->Run(1.0);
    rig.upgrades->UpdatePassenger();  // shown again; the first timer still hides it
    // Each purchase plays the particles again, even while the popup is still open.
    EXPECT_EQ(rig.upgrades->particles->playCount(), 2);
    rig.session->Run(0.25);
    EXPECT_TRUE(rig.popUpUpdate->IsVisible());
    // The clock now stands at 1.75 s: past the first timer's end at 1.5 but before 2.5, when a
    // timer restarted by the second step would end.
    rig.session->Run(0.5);
    EXPECT_FALSE(rig.popUpUpdate->IsVisible());
}

}  // namespace
