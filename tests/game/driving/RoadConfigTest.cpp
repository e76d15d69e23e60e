// Loading a bus model with its saved upgrades, the upgrade prices and their
// "Max" state, the delivered-passenger total and the run reset.
#include "game/driving/DrivingRig.h"

#include "game/driving/Vehicles.h"

#include "engine/Ui.h"

#include <gtest/gtest.h>

namespace {

using brellow::TypeOfVehicle;

// Builds a bus from the figures the tests vary. The rest is fixed: 20 speed per gear, 7 per
// passenger, and base prices of 100 for a gear step and 40 for a passenger step.
brellow::Vehicles Model(int limit, int rate, int maxLimit, int gears, int maxGears) {
    brellow::Vehicles v;
    v.passengerLimit = limit;
    v.passengerUpgradeRate = rate;
    v.maxPassengerLimit = maxLimit;
    v.numberOfGears = gears;
    v.maxNumberOfGears = maxGears;
    v.baseSpeedValue = 20;
    v.passengerPrice = 7;
    v.transmissionUpgradePrice = 100;
    v.busPassengerUpgradePrice = 40;
    return v;
}

// A config together with the labels and buttons it drives, so that a test can load a bus and read
// the result on screen. The UI gets its config and widgets inside the build scope, before the
// first frame.
class ConfigRig : public driving_test::WorldScene {
public:
    ConfigRig() {
        engine::Scene::BuildScope build(scene);
        ui = &Add<brellow::UIUpdatingManager>("UI");
        ui->roadConfig = &rc;
        ui->passengerReachText = &Add<engine::Text>("Reached");
        ui->transmissionUpgradePrice = &Add<engine::Text>("TransmissionPrice");
        ui->passengerUpgradePrice = &Add<engine::Text>("PassengerPrice");
        ui->transmissionUpgrade = &Add<engine::Button>("Transmission");
        ui->passengerUpgrade = &Add<engine::Button>("Passenger");
    }
    brellow::RoadConfig rc;
    brellow::UIUpdatingManager* ui = nullptr;
};

TEST(RoadConfig, FirstLaunchGivesTheBaseFigures) {
    ConfigRig rig;
    rig.Frames(1);
    rig.rc.SetData(TypeOfVehicle::Bus04, Model(20, 5, 60, 3, 6));
    // The bus number is the zero-based index, so Bus04 is 3. It is also saved, and the same index
    // ends the keys of this bus's upgrades.
    EXPECT_EQ(rig.rc.busNumber, 3);
    EXPECT_EQ(brellow::EncryptedPrefs::GetInt("BusNumber"), 3);
    EXPECT_EQ(rig.rc.numberOfGears, 3);
    EXPECT_EQ(rig.rc.passengerLimit, 20);
    EXPECT_EQ(rig.rc.passengerAlreadyTraveled, 0);
    EXPECT_FLOAT_EQ(rig.rc.passengerMaxLimit, 60.0f);
    EXPECT_EQ(rig.rc.vehicleSpeedValue, 20);
    EXPECT_EQ(rig.rc.passengerPrice, 7);
    EXPECT_EQ(rig.rc.TransmissionUpgradePrice(), 100);
    EXPECT_EQ(rig.rc.PassengerUpgradePrice(), 40);
}

TEST(RoadConfig, SavedUpgradesApplyWhicheverBusWasLoadedBefore) {
    // One bus before and one after Bus04 in the list is loaded first. Its other limit, rate and
    // gear count would show in the results if any of them carried over.
    for (const TypeOfVehicle before : {TypeOfVehicle::Bus01, TypeOfVehicle::Bus09}) {
        ConfigRig rig;
        brellow::EncryptedPrefs::SetInt("upgradedPassengerLimit3", 2);
        brellow::EncryptedPrefs::SetInt("transmissionUpgrade3", 1);
        rig.Frames(1);
        rig.rc.SetData(before, Model(35, 9, 90, 2, 4));
        rig.rc.SetData(TypeOfVehicle::Bus04, Model(20, 5, 60, 3, 6));
        // Two saved steps of 5 on a limit of 20 give 30, and one saved step on 3 gears gives 4.
        // The old bus's rate of 9 would have given 38.
        EXPECT_EQ(rig.rc.passengerLimit, 30);
        EXPECT_EQ(rig.rc.numberOfGears, 4);
        EXPECT_EQ(rig.rc.PassengerUpgradePrice(), 120);  // three times the base price
        // The next step costs the base price times the steps bought plus one: 100 * (1 + 1). The
        // same rule gives 40 * (2 + 1) above.
        EXPECT_EQ(rig.rc.TransmissionUpgradePrice(), 200);
    }
}

TEST(RoadConfig, UpgradeButtonsReadMaxAtTheirCeilings) {
    struct Case {
        int limit, maxLimit, gears, maxGears;
        const char* passengerLabel;
        const char* transmissionLabel;
    };
    // The first case has both upgrades open, and each of the others puts one figure at its
    // ceiling. "Max" must then appear on that button alone while the other keeps its price.
    const Case cases[] = {{20, 60, 3, 6, "40", "100"}, {60, 60, 3, 6, "Max", "100"}, {20, 60, 6, 6, "40", "Max"}};
    for (const Case& c : cases) {
        ConfigRig rig;
        rig.Frames(1);
        rig.rc.SetData(TypeOfVehicle::Bus02, Model(c.limit, 5, c.maxLimit, c.gears, c.maxGears));
        EXPECT_EQ(rig.ui->passengerUpgradePrice->text, c.passengerLabel);
        EXPECT_EQ(rig.ui->transmissionUpgradePrice->text, c.transmissionLabel);
        EXPECT_EQ(rig.ui->passengerUpgrade->interactable, std::string(c.passengerLabel) != "Max");
        EXPECT_EQ(rig.ui->transmissionUpgrade->interactable, std::string(c.transmissionLabel) != "Max");
    }
}

TEST(RoadConfig, SwitchingBusesCountsTheLabelFromTheOldFigures) {
    ConfigRig rig;
    rig.Frames(1);
    rig.rc.SetData(TypeOfVehicle::Bus01, Model(10, 5, 40, 2, 5));
    // Lets the first bus's count finish, so that the next one starts from a settled 10.
    rig.Frames(3);
    ASSERT_EQ(rig.ui->passengerReachText->text, "0/10");
    rig.rc.SetData(TypeOfVehicle::Bus02, Model(40, 5, 80, 2, 5));
    // The count's first step happens within SetData, without a frame: 10 becomes 20. Each later
    // frame adds another 10 until the label reaches the new limit of 40.
    EXPECT_EQ(rig.ui->passengerReachText->text, "0/20");
    rig.Frames(1);
    EXPECT_EQ(rig.ui->passengerReachText->text, "0/30");
    rig.Frames(1);
    EXPECT_EQ(rig.ui->passengerReachText->text, "0/40");
}

TEST(RoadConfig, DeliveredPassengersAreSavedForTheBusInUse) {
    ConfigRig rig;
    rig.Frames(1);
    rig.rc.SetData(TypeOfVehicle::Bus03, Model(20, 5, 60, 3, 6));
    rig.rc.SetPassengerInCurrentBus(4);
    rig.rc.SetPassengerInCurrentBus(3);
    // The calls add up, 4 + 3, and the total is written at once under the index of the bus in use,
    // 2 for Bus03.
    EXPECT_EQ(brellow::EncryptedPrefs::GetInt("PassengerTraveled2"), 7);
    // Loading another bus and coming back makes the config read the total from storage instead of
    // keeping the one in memory.
    rig.rc.SetData(TypeOfVehicle::Bus01, Model(20, 5, 60, 3, 6));
    rig.rc.SetData(TypeOfVehicle::Bus03, Model(20, 5, 60, 3, 6));
    EXPECT_EQ(rig.rc.passengerAlreadyTraveled, 7);
}

TEST(RoadConfig, ResetDataKeepsTheTargetSpeed) {
    // A bare config is enough here: the reset works without a scene or UI. Gear and speed go to
    // zero, while the target is left for the next start to use or replace.
    brellow::RoadConfig rc;
    rc.currentGear = 4;
    rc.vehicleCurrentSpeed = 33;
    rc.vehicleTargetSpeed = 50;
    rc.ResetData();
    EXPECT_EQ(rc.currentGear, 0);
    EXPECT_EQ(rc.vehicleCurrentSpeed, 0.0f);
    EXPECT_EQ(rc.vehicleTargetSpeed, 50.0f);
}

}  // namespace
