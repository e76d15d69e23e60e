/*
 * Sells upgrade steps for the bus described by the shared RoadConfig. Both purchases take the same
 * path: price and ceiling are checked first, coins and the stored step count change inside one
 * SaveTogether scope, and the popup, shop screen and button follow once that scope has closed. The
 * live figures in RoadConfig change beside the stored count, so the two have to move together.
 * When coins are short, an effect is spawned and nothing is saved.
 */
#include "game/economy/BusUpdates.h"

#include "game/core/EncryptedPrefs.h"
#include "game/driving/RoadConfig.h"
#include "game/economy/CoinManager.h"
#include "game/economy/SaveTogether.h"
#include "game/economy/ShopManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/ui/BaseUI.h"
#include "game/world/PassengerManager.h"

#include "engine/Particles.h"
#include "engine/Ui.h"

#include <string>

namespace brellow {

namespace {

// Adds one to the steps stored for this bus under `name` + bus number.
void CountStep(std::string_view name, int busNumber) {
    // The key carries the bus number, so a step bought for bus 3 leaves the count of bus 4 alone.
    const std::string key = std::string(name) + std::to_string(busNumber);
    EncryptedPrefs::SetInt(key, EncryptedPrefs::GetInt(key) + 1);
}

}  // namespace

void BusUpdates::UpdateTransmission() {
    if (!roadConfig || !coinManager) return;
    RoadConfig& road = *roadConfig;
    // Read before the step is counted, because the price grows with the count. With a base price
    // of 100 and two steps bought it is 300 here, and the call after the purchase gives 400.
    const int price = road.TransmissionUpgradePrice();
    const bool affordable = coinManager->CoinAmount >= static_cast<double>(price);
    if (road.numberOfGears < road.maxNumberOfGears && affordable) {
        road.numberOfGears += 1;
        {
            // The inner braces end the batch before any display work. Payment and step count are
            // saved as one, so an interrupted game cannot keep one without the other.
            SaveTogether purchase(scene());
            coinManager->IncreaseCoins(-static_cast<double>(price), true);
            CountStep("transmissionUpgrade", road.busNumber);
        }
        SetMessage(transmissionUpgrade, "");
        ShowMessage();
        if (shopManager) shopManager->SetDataInShopScreen(road.busNumber);
        if (UIUpdatingManager* ui = UIUpdatingManager::Instance) {
            // Equality is enough: a step adds one gear and is refused at the ceiling, so a
            // purchase cannot take the count past it.
            if (road.numberOfGears == road.maxNumberOfGears) {
                if (ui->transmissionUpgrade) ui->transmissionUpgrade->interactable = false;
                ui->ChangeTransmissionUpgradePrice();
            } else {
                ui->ChangeTransmissionUpgradePrice(road.TransmissionUpgradePrice());
            }
        }
    } else if (!affordable) {
        // Reached only when coins are short; a press at the ceiling with enough coins does
        // nothing.
        Spawn(notEnoughCoinTransmission);
    }
}

void BusUpdates::UpdatePassenger() {
    if (!roadConfig || !coinManager) return;
    RoadConfig& road = *roadConfig;
    const int price = road.PassengerUpgradePrice();
    const bool affordable = coinManager->CoinAmount >= static_cast<double>(price);
    // The limit before the step is what counts. With a ceiling of 20, a limit of 18 and a rate of
    // 5, the step is still sold and the limit becomes 23, after which the button is switched off.
    if (road.passengerMaxLimit > static_cast<float>(road.passengerLimit) && affordable) {
        {
            SaveTogether purchase(scene());
            // IncreaseCoins does not refuse a debt, so the affordability test above is what keeps
            // the purse from going negative.
            coinManager->IncreaseCoins(-static_cast<double>(price), true);
            CountStep("upgradedPassengerLimit", road.busNumber);
        }
        road.passengerLimit += road.passengerUpgradeRate;
        UIUpdatingManager* ui = UIUpdatingManager::Instance;
        if (ui) ui->ChangePassengerReachedText();
        // The limit has already been raised, so the old figure is found by subtracting the rate
        // again: a limit now at 15 with a rate of 5 reads as 10 to 15.
        SetMessage(passengerUpgrade, std::to_string(road.passengerLimit - road.passengerUpgradeRate) + " Passenger's => " +
                                         std::to_string(road.passengerLimit) + " Passenger's");
        if (passengerManager) passengerManager->PassengerUpdateCheck();
        ShowMessage();
        if (shopManager) shopManager->SetDataInShopScreen(road.busNumber);
        if (ui) {
            // The step is not clamped: the last one may pass the ceiling.
            if (road.passengerMaxLimit <= static_cast<float>(road.passengerLimit)) {
                if (ui->passengerUpgrade) ui->passengerUpgrade->interactable = false;
                ui->ChangePassengerUpgradePrice();
            } else {
                ui->ChangePassengerUpgradePrice(road.PassengerUpgradePrice());
            }
        }
    } else if (!affordable) {
        Spawn(notEnoughCoinPasseneger);
    }
}

engine::Task BusUpdates::HideThisPopUp() {
    if (particles) particles->Play();
    // The wait suspends only this task; the game goes on running while the popup is up.
    co_await engine::Seconds(1.5f);
    if (popUpUpdate) popUpUpdate->Hide();
}

void BusUpdates::SetMessage(const std::string& sprite, const std::string& text) {
    if (upgradeValueText) upgradeValueText->SetText(text);
    if (updateMessageImg) updateMessageImg->sprite = sprite;
}

void BusUpdates::ShowMessage() {
    if (popUpUpdate) popUpUpdate->Show();
    StartTask(HideThisPopUp());
}

void BusUpdates::Spawn(const engine::Scene::Prefab& effect) {
    // A prefab that was not set spawns nothing, so each effect is optional.
    if (effect) scene().Instantiate(effect);
}

}  // namespace brellow
