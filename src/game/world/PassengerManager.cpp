#include "game/world/PassengerManager.h"

#include "game/core/EncryptedPrefs.h"
#include "game/driving/RoadConfig.h"
#include "game/economy/CoinManager.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/ui/effects/MoveUpAndFadeText.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <cstdio>

namespace brellow {

bool ButtonHeldDetectiopn::stopHelding = false;

void PassengerManager::Start() {
    const int saved = EncryptedPrefs::GetInt("Passenger");
    passengers = saved >= 2 ? saved : 1;
    if (UIUpdatingManager* ui = UIUpdatingManager::Instance) ui->ChangePassengerReachedText();
}

void PassengerManager::PassengerPriceSet(bool Reset) {
    if (Reset) {
        const bool room = roadConfig->passengerAlreadyTraveled < roadConfig->passengerLimit;
        passengers = room ? 1 : 0;
        priceOfPassenger = room ? roadConfig->passengerPrice : 0;
    } else {
        passengers += 1;
        priceOfPassenger += roadConfig->passengerPrice;
    }
    RefreshLabels();
}

void PassengerManager::IncreasePassenger() {
    if (coinManager->CoinAmount < static_cast<double>(priceOfPassenger)) {
        ButtonHeldDetectiopn::stopHelding = true;
        Spawn(notEnoughCoinEffect);
        return;
    }
    if (roadConfig->passengerAlreadyTraveled + passengers < roadConfig->passengerLimit) {
        coinManager->IncreaseCoins(-static_cast<double>(priceOfPassenger), true);
        PassengerPriceSet(false);
        Spawn(addPassengerEffect);
    } else {
        ButtonHeldDetectiopn::stopHelding = true;
        Spawn(limitReachedEffect);
    }
    if (SoundManager* sound = SoundManager::Instance) sound->PlayClip(sound->addPassenger);
}

void PassengerManager::ResetPassenger(int stationNumber) {
    const int limit = roadConfig->passengerLimit;
    const int traveled = roadConfig->passengerAlreadyTraveled;
    // Never more than the bus's lifetime limit.
    const bool deliver = limit >= traveled + passengers || traveled < limit;
    if (deliver) {
        const int delivered = limit >= traveled + passengers ? passengers : limit - traveled;
        roadConfig->SetPassengerInCurrentBus(delivered);
        coinManager->ChangeInGenerationRate(stationNumber, delivered);
        std::snprintf(numberBuffer_, sizeof numberBuffer_, "%d", stationNumber);
        scene().Record("delivery", numberBuffer_, delivered);
        if (passengerReachedEffect) {
            engine::GameObject& effect = scene().Instantiate(passengerReachedEffect);
            if (auto* floating = effect.GetComponentInChildren<MoveUpAndFadeText>()) floating->Enable(delivered);
        }
    }
    PassengerPriceSet(true);
}

void PassengerManager::PassengerUpdateCheck() {
    if (passengers == 0) PassengerPriceSet(true);
}

void PassengerManager::RefreshLabels() {
    if (passengerNumbers) {
        std::snprintf(numberBuffer_, sizeof numberBuffer_, "In Bus : %d", passengers);
        passengerNumbers->SetText(numberBuffer_);
    }
    if (coinsValue) {
        std::snprintf(numberBuffer_, sizeof numberBuffer_, "%d", priceOfPassenger);
        coinsValue->SetText(numberBuffer_);
    }
}

void PassengerManager::Spawn(const engine::Scene::Prefab& effect) const {
    if (effect) scene().Instantiate(effect);
}

void ButtonHeldDetectiopn::Awake() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        button->onPointerDown = [this] { OnPointerDown(); };
        button->onPointerUp = [this] { OnPointerUp(); };
    }
}

void ButtonHeldDetectiopn::OnPointerDown() {
    if (blackImg) blackImg->SetActive(true);
    stopHelding = false;
    clickDetectTask = StartTask(StartAddingPassenger());
}

void ButtonHeldDetectiopn::OnPointerUp() {
    StopTask(clickDetectTask);
    if (blackImg) blackImg->SetActive(false);
}

void ButtonHeldDetectiopn::Attempt() {
    if (passengerManager) passengerManager->IncreasePassenger();
    if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonClick();
}

engine::Task ButtonHeldDetectiopn::StartAddingPassenger() {
    Attempt();
    co_await engine::Seconds(pointFiveSec);
    if (stopHelding) co_return;
    co_await engine::Seconds(pointTwoSec);
    for (;;) {
        Attempt();
        if (stopHelding) co_return;
        co_await engine::Seconds(pointTwoSec);
    }
}

}  // namespace brellow
