/*
 * Sells passengers for coins and settles the load at a station. PassengerPriceSet is where the
 * number on board changes: it sets the count and price, stores the count and rewrites the labels,
 * and both purchases and ResetPassenger go through it. ButtonHeldDetectiopn turns a held button
 * into repeated purchases, which IncreasePassenger ends through the shared stopHelding flag when
 * coins or room run out.
 */
#include "game/world/PassengerManager.h"

#include "game/core/EncryptedPrefs.h"
#include "game/driving/RoadConfig.h"
#include "game/economy/CoinManager.h"
#include "game/economy/SaveTogether.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/ui/effects/MoveUpAndFadeText.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace brellow {

bool ButtonHeldDetectiopn::stopHelding = false;

namespace {
constexpr std::string_view kOnBoardKey = "Passenger";
}  // namespace

void PassengerManager::Start() {
    if (UIUpdatingManager* ui = UIUpdatingManager::Instance) ui->ChangePassengerReachedText();
}

void PassengerManager::PassengerPriceSet(bool Reset) {
    if (Reset) {
        const int room = roadConfig->passengerLimit - roadConfig->passengerAlreadyTraveled;
        passengers = room > 0 ? 1 : 0;
        if (!setUp_) {
            // Bought before the game last ended and never driven: still on
            // board, within what the bus may still carry.
            setUp_ = true;
            // With room for 5, a stored 7 becomes 5 and a stored 0 becomes 1. Raising a negative
            // room to 0 keeps the upper bound from dropping below the lower one, which std::clamp
            // requires.
            passengers = std::clamp(EncryptedPrefs::GetInt(kOnBoardKey), passengers, std::max(room, 0));
        }
        // The next passenger costs the unit price times those on board: at 10 each, 3 on board
        // make it 30, and buying one raises it to 40.
        priceOfPassenger = passengers * roadConfig->passengerPrice;
    } else {
        passengers += 1;
        priceOfPassenger += roadConfig->passengerPrice;
    }
    EncryptedPrefs::SetInt(kOnBoardKey, passengers);
    RefreshLabels();
}

void PassengerManager::IncreasePassenger() {
    if (coinManager->CoinAmount < static_cast<double>(priceOfPassenger)) {
        ButtonHeldDetectiopn::stopHelding = true;
        Spawn(notEnoughCoinEffect);
        return;
    }
    if (roadConfig->passengerAlreadyTraveled + passengers < roadConfig->passengerLimit) {
        {
            SaveTogether purchase(scene());
            // The coins go first, because PassengerPriceSet raises priceOfPassenger for the next
            // purchase. The inner block keeps both changes within the lifetime of purchase.
            coinManager->IncreaseCoins(-static_cast<double>(priceOfPassenger), true);
            PassengerPriceSet(false);
        }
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
        // A limit of 20 with 17 already carried and 5 on board delivers 3.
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
    // Runs even when nothing was delivered, so the load and its price start over either way.
    PassengerPriceSet(true);
}

void PassengerManager::PassengerUpdateCheck() {
    // Gives an empty bus another chance at its first passenger, for when there is room again; a
    // load above zero is left alone.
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
    // Cleared on each press, since a flag left by an earlier refusal would end this hold after its
    // first attempt.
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
    // The first attempt comes at once, so a short tap buys one passenger; releasing the button
    // stops the task during the wait that follows.
    Attempt();
    co_await engine::Seconds(pointFiveSec);
    if (stopHelding) co_return;
    co_await engine::Seconds(pointTwoSec);
    for (;;) {
        Attempt();
        // Tested straight after the attempt, so a refusal ends the repeat before another wait or
        // purchase.
        if (stopHelding) co_return;
        co_await engine::Seconds(pointTwoSec);
    }
}

}  // namespace brellow
