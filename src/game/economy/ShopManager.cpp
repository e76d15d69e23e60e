/*
 * Runs the bus shop on top of the protected store, where ownership, selection and upgrade steps
 * are kept under numbered keys. Start restores labels, bars and the selected bus from there.
 * BuyItem checks ownership, pays if needed and hands over to SelectBus, which moves the "Selected"
 * label, builds the bus and saves the choice. The index into data is at once the shop entry, the
 * key's number and the TypeOfVehicle, so reordering data would attach saved purchases to other
 * models.
 */
#include "game/economy/ShopManager.h"

#include "game/core/EncryptedPrefs.h"
#include "game/driving/CreateVehicle.h"
#include "game/driving/DrivingRules.h"
#include "game/economy/CoinManager.h"
#include "game/economy/SaveTogether.h"
#include "game/flow/GameStateManager.h"
#include "game/presentation/SoundManager.h"
#include "game/ui/BaseUI.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <string>

namespace brellow {

namespace {

// Entry 3 of "ItemNumber" is saved as "ItemNumber3". Changing a prefix or the numbering would lose
// what players already own.
std::string BusKey(std::string_view name, int number) { return std::string(name) + std::to_string(number); }

}  // namespace

void ShopManager::Start() {
    // Must come before the loop reads ownership, so that the first model is labelled as owned and
    // BuyItem asks no price for it.
    EncryptedPrefs::SetInt("ItemNumber0", 1);
    for (int i = 0; i < static_cast<int>(data.size()); ++i) {
        const std::size_t entry = static_cast<std::size_t>(i);
        SetLabel(i, EncryptedPrefs::GetInt(BusKey("ItemNumber", i)) != 0 ? "Select" : std::to_string(data[entry].priceValue));
        SetDataInShopScreen(i);
    }
    lastNumber = EncryptedPrefs::GetInt("SelectedItem");
    // A saved index outside the shop (a hand edit) falls back to the first model.
    if (!IsEntry(lastNumber)) lastNumber = 0;
    // Follows the loop, which has just labelled this entry "Select" like the other owned ones.
    SetLabel(lastNumber, "Selected");
    if (createVehicle) createVehicle->Create(static_cast<TypeOfVehicle>(lastNumber));
}

void ShopManager::SetDataInShopScreen(int value) {
    if (!IsEntry(value) || !createVehicle || value >= static_cast<int>(createVehicle->GetVehicle.size())) return;
    const Vehicles* model = createVehicle->GetVehicle[static_cast<std::size_t>(value)].vehicles;
    if (!model) return;
    const int transmissionSteps = EncryptedPrefs::GetInt(BusKey("transmissionUpgrade", value));
    const int passengerSteps = EncryptedPrefs::GetInt(BusKey("upgradedPassengerLimit", value));
    const ButtonData& entry = data[static_cast<std::size_t>(value)];
    // The base gears, so the label stays as it is through transmission steps.
    if (entry.speedText) {
        char speed[24];
        const int length = driving::WriteMph(speed, model->baseSpeedValue * model->numberOfGears);
        entry.speedText->SetText(std::string_view(speed, static_cast<std::size_t>(length)));
    }
    if (entry.transmissionLevelImage) {
        // With 4 base gears, 1 step bought and a maximum of 8 the bar shows 5 / 8 = 0.625. The
        // casts come before the division, as whole-number division would give 0 for a bar that is
        // not yet full.
        entry.transmissionLevelImage->fillAmount =
            static_cast<float>(model->numberOfGears + transmissionSteps) / static_cast<float>(model->maxNumberOfGears);
    }
    if (entry.passengerLevelImage) {
        // Each step adds passengerUpgradeRate seats: a limit of 20, a rate of 5 and 2 steps out of
        // a maximum of 40 fill 30 / 40 = 0.75.
        entry.passengerLevelImage->fillAmount =
            static_cast<float>(model->passengerLimit + model->passengerUpgradeRate * passengerSteps) /
            static_cast<float>(model->maxPassengerLimit);
    }
}

void ShopManager::BuyItem(int itemNumber) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonClick();
    if (!IsEntry(itemNumber)) return;
    const std::string owned = BusKey("ItemNumber", itemNumber);
    if (EncryptedPrefs::GetInt(owned) == 0) {
        const int price = data[static_cast<std::size_t>(itemNumber)].priceValue;
        // Having exactly the price is enough. Without a coin manager nothing can be paid, so the
        // purchase is refused in the same way as for too few coins.
        if (!coinManager || coinManager->CoinAmount < static_cast<double>(price)) {
            if (GameStateManager* flow = GameStateManager::Instance; flow && flow->notEnoughCoin) flow->notEnoughCoin->Show();
            return;
        }
        // The batch covers the payment and the ownership flag and ends with this block, before
        // SelectBus opens its own.
        SaveTogether purchase(scene());
        coinManager->IncreaseCoins(-static_cast<double>(price), true);
        EncryptedPrefs::SetInt(owned, 1);
    }
    SelectBus(itemNumber);
}

void ShopManager::SelectBus(int value) {
    // Choosing the current bus again must not rebuild it.
    if (value == lastNumber) return;
    SetLabel(lastNumber, "Select");
    lastNumber = value;
    SetLabel(value, "Selected");
    // The selection and the passengers it leaves behind in one commit.
    SaveTogether selection(scene());
    if (createVehicle) createVehicle->Create(static_cast<TypeOfVehicle>(value));
    EncryptedPrefs::SetInt("SelectedItem", value);
}

void ShopManager::SetPrices(const std::vector<int>& prices) {
    // The shorter list sets the end; entries without a new price keep the old one.
    for (std::size_t i = 0; i < data.size() && i < prices.size(); ++i) {
        data[i].priceValue = prices[i];
        const int entry = static_cast<int>(i);
        // Owned entries take the new price too, but their label has to go on saying "Select" or
        // "Selected".
        if (EncryptedPrefs::GetInt(BusKey("ItemNumber", entry)) == 0) SetLabel(entry, std::to_string(prices[i]));
    }
}

void ShopManager::SetLabel(int entry, std::string_view text) {
    if (!IsEntry(entry)) return;
    const engine::Button* button = data[static_cast<std::size_t>(entry)].button;
    // The label sits on the first child, and front() on an empty list is undefined, hence the
    // check for children.
    if (!button || button->gameObject().children().empty()) return;
    if (auto* label = button->gameObject().children().front()->GetComponent<engine::Text>()) label->SetText(text);
}

bool ShopManager::IsEntry(int entry) const { return entry >= 0 && entry < static_cast<int>(data.size()); }

}  // namespace brellow
