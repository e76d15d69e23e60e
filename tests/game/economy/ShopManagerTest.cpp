/*
 * Checks the shop from start to purchase: which bus model is owned, selected and built, what the
 * labels show, and what is stored. Each test prepares saved keys through the prefs, calls Start on
 * a ShopRig with a balance, then acts through BuyItem or the upgrades. The keys must be written
 * before Start, which is when ownership and selection are restored. Selection is checked in
 * several places at once, as shop, road and labels have to agree.
 */
#include "ShopRig.h"

#include <gtest/gtest.h>

namespace {

using namespace economy_test;
using brellow::EncryptedPrefs;

TEST(ShopManager, AFirstStartOwnsSelectsAndBuildsTheFirstModel) {
    ShopRig rig;
    rig.Start(0);
    EXPECT_EQ(ShopRig::Stored("ItemNumber0"), 1);
    EXPECT_EQ(rig.shop->lastNumber, 0);
    EXPECT_EQ(rig.road.busNumber, 0);
    EXPECT_NE(rig.session->scene().Find("Bus0"), nullptr);
    EXPECT_EQ(rig.Label(0), "Selected");
    for (int i = 1; i < brellow::kVehicleCount; ++i) EXPECT_EQ(rig.Label(i), std::to_string(1000 * i)) << i;
}

TEST(ShopManager, StartRestoresOwnershipAndSelection) {
    struct Case {
        const char* what;
        int storedFirst;  // "ItemNumber0"
        int selected;     // "SelectedItem"
        bool tamperSelected;
        int expectSelected;
    };
    // Model 3 is owned in every row, so its label reads Select rather than a price whenever the
    // selection falls back to model 0. 12 lies outside the shop's indexes 0 to 9.
    const Case cases[] = {
        {"first model's flag of 0 is set again", 0, 0, false, 0},
        {"a bought model stays selected", 1, 3, false, 3},
        {"a hand-edited selection reads as the first model", 1, 3, true, 0},
        {"a selection outside the shop falls back to the first model", 1, 12, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopRig rig;
        EncryptedPrefs::SetInt("ItemNumber0", c.storedFirst);
        EncryptedPrefs::SetInt("ItemNumber3", 1);
        EncryptedPrefs::SetInt("SelectedItem", c.selected);
        // Written past EncryptedPrefs. 5 would be a valid index, so ending on model 0 shows that
        // the value was rejected and not merely out of range.
        if (c.tamperSelected) rig.device.store.SetInt("SelectedItem", 5);
        rig.Start(0);
        EXPECT_EQ(ShopRig::Stored("ItemNumber0"), 1);
        EXPECT_EQ(rig.shop->lastNumber, c.expectSelected);
        EXPECT_EQ(rig.road.busNumber, c.expectSelected);
        EXPECT_EQ(rig.Label(c.expectSelected), "Selected");
        EXPECT_EQ(rig.Label(3), c.expectSelected == 3 ? "Selected" : "Select");
    }
}

TEST(ShopManager, BuyingNeedsTheWholePrice) {
    struct Case {
        const char* what;
        double balance;
        bool bought;
    };
    for (const Case c : {Case{"exact balance", 4000, true}, Case{"one coin short", 3999, false}}) {
        SCOPED_TRACE(c.what);
        ShopRig rig;
        // Model 1 is selected beforehand, so a refused purchase must leave 1 in place and cannot
        // be mistaken for the fallback to model 0.
        EncryptedPrefs::SetInt("ItemNumber1", 1);
        EncryptedPrefs::SetInt("SelectedItem", 1);
        rig.Start(c.balance);

        rig.shop->BuyItem(4);
        EXPECT_DOUBLE_EQ(rig.coins->CoinAmount, c.bought ? 0 : c.balance);
        EXPECT_EQ(ShopRig::Stored("ItemNumber4"), c.bought ? 1 : 0);
        EXPECT_EQ(ShopRig::Stored("SelectedItem"), c.bought ? 4 : 1);
        EXPECT_EQ(rig.shop->lastNumber, c.bought ? 4 : 1);
        EXPECT_EQ(rig.road.busNumber, c.bought ? 4 : 1);
        EXPECT_EQ(rig.Label(1), c.bought ? "Select" : "Selected");
        EXPECT_EQ(rig.Label(4), c.bought ? "Selected" : "4000");
        EXPECT_EQ(rig.notEnoughCoin->IsVisible(), !c.bought);
    }
}

TEST(ShopManager, AnOwnedModelIsSelectedForFreeAndTheSelectedOneChangesNothing) {
    ShopRig rig;
    EncryptedPrefs::SetInt("ItemNumber2", 1);
    rig.Start(500);
    rig.shop->BuyItem(2);
    EXPECT_EQ(rig.road.busNumber, 2);
    EXPECT_DOUBLE_EQ(rig.coins->CoinAmount, 500);
    EXPECT_EQ(rig.Label(0), "Select");
    EXPECT_EQ(rig.Label(2), "Selected");

    // Building a bus adds objects to the scene, so an unchanged count shows that choosing the
    // selected model again built nothing.
    const std::size_t objects = rig.session->scene().objects().size();
    rig.shop->BuyItem(2);
    EXPECT_EQ(rig.session->scene().objects().size(), objects);  // no new bus built
    EXPECT_EQ(rig.Label(2), "Selected");
}

TEST(ShopManager, SpeedLabelUsesTheBaseGearsAndTheBarsTheStepsBought) {
    ShopRig rig;
    EncryptedPrefs::SetInt("transmissionUpgrade5", 2);
    EncryptedPrefs::SetInt("upgradedPassengerLimit5", 1);
    rig.Start(0);
    const brellow::ButtonData& entry = rig.shop->data[5];
    EXPECT_EQ(entry.speedText->text, "160 MPH");
    // Two steps fill 6/8 of the bar and the third below makes it 7/8, while the speed label stays
    // the same.
    EXPECT_FLOAT_EQ(entry.transmissionLevelImage->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(entry.passengerLevelImage->fillAmount, 0.75f);  // (10 + 5) of 20

    rig.Use(5);
    // Exactly the price of the third step, 50 x 3 = 150.
    rig.coins->CoinAmount = 150;
    rig.upgrades->UpdateTransmission();  // the third step of 50 x 3
    EXPECT_EQ(entry.speedText->text, "160 MPH");
    EXPECT_FLOAT_EQ(entry.transmissionLevelImage->fillAmount, 7.0f / 8.0f);
}

TEST(ShopManager, OwnershipAndSelectionSurviveARestart) {
    ShopRig rig;
    rig.Start(7000);
    rig.shop->BuyItem(7);
    rig.session->Quit();
    // The same rig keeps its store across the restart. The balance is 0 this time, so model 7 can
    // only be owned through what was saved.
    rig.Start(0);
    EXPECT_EQ(rig.shop->lastNumber, 7);
    EXPECT_EQ(rig.road.busNumber, 7);
    EXPECT_EQ(rig.Label(7), "Selected");
    EXPECT_EQ(rig.Label(0), "Select");
}

}  // namespace
