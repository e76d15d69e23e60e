// Passengers bought into the bus for the next run (the first is free, the
// k-th bought costs k x passengerPrice), and their delivery after a trip.
// The count on board is saved with the coins that paid for it, so a game
// that ends before the run starts them again with the same passengers.
#pragma once

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Task.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace brellow {

class CoinManager;
class RoadConfig;

class PassengerManager final : public engine::Component {
public:
    int passengers = 0;        ///< on board for the next run
    int priceOfPassenger = 0;  ///< price of the next one
    CoinManager* coinManager = nullptr;
    RoadConfig* roadConfig = nullptr;
    engine::Text* passengerNumbers = nullptr;  ///< "In Bus : " + passengers
    engine::Text* coinsValue = nullptr;        ///< priceOfPassenger
    engine::Scene::Prefab addPassengerEffect;
    engine::Scene::Prefab limitReachedEffect;
    engine::Scene::Prefab notEnoughCoinEffect;
    engine::Scene::Prefab passengerReachedEffect;  ///< carries a MoveUpAndFadeText

    /// true: one free passenger at the base price (none when the bus is at its
    /// limit), except at the first bus set-up after a start, which takes back
    /// the passengers saved on board; false: one more passenger, the next
    /// costs passengerPrice more. Saves the count on board.
    void PassengerPriceSet(bool Reset);
    /// One buy attempt (the hold button calls it).
    void IncreasePassenger();
    /// Delivers the passengers on board at that station (within the bus's limit).
    void ResetPassenger(int stationNumber);
    /// After a capacity upgrade: a full bus gets its free passenger back.
    void PassengerUpdateCheck();

protected:
    void Start() override;

private:
    void RefreshLabels();
    void Spawn(const engine::Scene::Prefab& effect) const;
    char numberBuffer_[32] = {};
    bool setUp_ = false;  // the first bus set-up since the start has taken back the saved passengers
};

/// On the add-passenger button: holding it buys at 0 s, 0.7 s, 0.9 s, 1.1 s ...
class ButtonHeldDetectiopn final : public engine::Component {
public:
    static constexpr float pointFiveSec = 0.5f;
    static constexpr float pointTwoSec = 0.2f;
    engine::TaskHandle clickDetectTask;
    /// Set by PassengerManager to end the hold; cleared on each press.
    static bool stopHelding;
    engine::GameObject* blackImg = nullptr;  ///< shown while held
    PassengerManager* passengerManager = nullptr;

    void OnPointerDown();
    void OnPointerUp();
    engine::Task StartAddingPassenger();

protected:
    /// Binds the button of this object to the press and release.
    void Awake() override;

private:
    void Attempt();
};

}  // namespace brellow
