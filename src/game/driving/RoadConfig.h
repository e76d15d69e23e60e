// The one live record of the bus in use: catalogue figures merged with its
// saved upgrades, and the driving state of the run in progress.
#pragma once

#include "game/driving/TypeOfVehicle.h"

namespace brellow {

class Vehicles;

class RoadConfig {
public:
    // Designer-visible starting values hold until the first SetData.
    int passengerLimit = 0;
    int passengerUpgradeRate = 0;
    int passengerAlreadyTraveled = 0;
    float brakePower = 0.8f;
    float enginePower = 5.0f;
    float passengerMaxLimit = 0.0f;
    int busNumber = 0;
    int busTransmissionUpgradePrice = 0;
    int busPassengerUpgradePrice = 0;
    int passengerPrice = 0;
    int maxNumberOfGears = 0;
    int vehicleSpeedValue = 0;  ///< speed one gear adds, road units per second
    int numberOfGears = 0;
    float vehicleCurrentSpeed = 0.0f;  ///< road units per second
    float vehicleTargetSpeed = 0.0f;
    int currentGear = 0;  ///< 0 between runs

    /// Loads a bus model and its saved upgrades and delivered count; refreshes
    /// the passengers label, the upgrade buttons and the passengers for the next run.
    void SetData(TypeOfVehicle vehicle, const Vehicles& currentVehicle);
    /// Gear 0 and speed 0; the target speed stays.
    void ResetData();
    /// Adds delivered passengers and saves the bus's total.
    void SetPassengerInCurrentBus(int amountToSet);
    /// Price label and interactable state of both upgrade buttons.
    void CheckForButtonsInteractability();
    /// Price of the next transmission step (base price x steps bought + 1).
    [[nodiscard]] int TransmissionUpgradePrice() const;
    /// Price of the next capacity step (base price x steps bought + 1).
    [[nodiscard]] int PassengerUpgradePrice() const;
};

}  // namespace brellow
