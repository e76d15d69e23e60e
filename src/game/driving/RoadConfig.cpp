/*
 * Merges a bus model's figures with its saved upgrades into the live values that the run and the
 * upgrade buttons use. SetData has to load a bus before prices and button states fit it, because
 * they come from its fields and from counts saved under keys that carry the bus number.
 * SetPassengerInCurrentBus raises the running total in memory and saves it in the same call.
 * ResetData clears the gear and current speed but leaves vehicleTargetSpeed as it was.
 */
#include "game/driving/RoadConfig.h"

#include "game/core/EncryptedPrefs.h"
#include "game/driving/Vehicles.h"
#include "game/flow/GameStateManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/world/PassengerManager.h"

#include "engine/Ui.h"

#include <string>

namespace brellow {

namespace {

// Per-bus keys are the name followed by the bus number, no separator.
std::string BusKey(std::string_view name, int number) {
    // "PassengerTraveled" and bus 3 give "PassengerTraveled3", so changing a name or a bus's
    // number loses touch with what was saved under it.
    std::string key(name);
    key += std::to_string(number);
    return key;
}

}  // namespace

void RoadConfig::SetData(TypeOfVehicle vehicle, const Vehicles& currentVehicle) {
    // Set first, since the keys below are built from it.
    busNumber = static_cast<int>(vehicle);
    EncryptedPrefs::SetInt("BusNumber", busNumber);

    vehicleSpeedValue = currentVehicle.baseSpeedValue;
    maxNumberOfGears = currentVehicle.maxNumberOfGears;

    // Kept before both fields are overwritten, because the UI call below takes the previous pair.
    const int previousLimit = passengerLimit;
    const int previousTraveled = passengerAlreadyTraveled;

    numberOfGears = currentVehicle.numberOfGears + EncryptedPrefs::GetInt(BusKey("transmissionUpgrade", busNumber));
    // A base of 20 with a rate of 10 and 3 saved upgrades seats 50.
    passengerLimit = currentVehicle.passengerLimit +
                     currentVehicle.passengerUpgradeRate * EncryptedPrefs::GetInt(BusKey("upgradedPassengerLimit", busNumber));
    passengerUpgradeRate = currentVehicle.passengerUpgradeRate;
    passengerMaxLimit = static_cast<float>(currentVehicle.maxPassengerLimit);
    passengerAlreadyTraveled = EncryptedPrefs::GetInt(BusKey("PassengerTraveled", busNumber));
    passengerPrice = currentVehicle.passengerPrice;
    busTransmissionUpgradePrice = currentVehicle.transmissionUpgradePrice;
    busPassengerUpgradePrice = currentVehicle.busPassengerUpgradePrice;

    if (UIUpdatingManager* ui = UIUpdatingManager::Instance) ui->ChangePassengerReachedText(previousLimit, previousTraveled);
    CheckForButtonsInteractability();
    if (GameStateManager* flow = GameStateManager::Instance; flow && flow->passengerManager) {
        flow->passengerManager->PassengerPriceSet(true);
    }
}

void RoadConfig::ResetData() {
    currentGear = 0;
    vehicleCurrentSpeed = 0.0f;
}

void RoadConfig::SetPassengerInCurrentBus(int amountToSet) {
    passengerAlreadyTraveled += amountToSet;
    EncryptedPrefs::SetInt(BusKey("PassengerTraveled", EncryptedPrefs::GetInt("BusNumber")), passengerAlreadyTraveled);
}

void RoadConfig::CheckForButtonsInteractability() {
    UIUpdatingManager* ui = UIUpdatingManager::Instance;
    if (!ui) return;

    // A limit above the ceiling counts as full too, not just one equal to it.
    const bool passengersAtMax = passengerMaxLimit <= static_cast<float>(passengerLimit);
    if (passengersAtMax) ui->ChangePassengerUpgradePrice();
    else ui->ChangePassengerUpgradePrice(PassengerUpgradePrice());
    if (ui->passengerUpgrade) ui->passengerUpgrade->interactable = !passengersAtMax;

    const bool gearsAtMax = numberOfGears == maxNumberOfGears;
    if (gearsAtMax) ui->ChangeTransmissionUpgradePrice();
    else ui->ChangeTransmissionUpgradePrice(TransmissionUpgradePrice());
    if (ui->transmissionUpgrade) ui->transmissionUpgrade->interactable = !gearsAtMax;
}

int RoadConfig::TransmissionUpgradePrice() const {
    // With a base price of 100 and 2 upgrades saved, the next one costs 300.
    return busTransmissionUpgradePrice * (EncryptedPrefs::GetInt(BusKey("transmissionUpgrade", busNumber)) + 1);
}

int RoadConfig::PassengerUpgradePrice() const {
    // The loader's CheckPriceFits bounds this product up to the last step, so the two formulas
    // have to change together.
    return busPassengerUpgradePrice * (EncryptedPrefs::GetInt(BusKey("upgradedPassengerLimit", busNumber)) + 1);
}

}  // namespace brellow
