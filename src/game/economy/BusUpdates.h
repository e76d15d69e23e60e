// The two upgrades of the bus in use, bought one step at a time between
// runs: a transmission step (one more gear) and a passenger step (a higher
// passenger limit). Each step costs its base price times the steps bought
// for this bus plus one; each bus keeps its own counts.
#pragma once

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Task.h"

#include <string>

namespace engine {
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace brellow {

class CoinManager;
class PassengerManager;
class Popup;
class RoadConfig;
class ShopManager;

class BusUpdates final : public engine::Component {
public:
    // Designer-set.
    RoadConfig* roadConfig = nullptr;
    CoinManager* coinManager = nullptr;
    Popup* popUpUpdate = nullptr;  ///< the PopUpUpdate (plain show and hide)
    ShopManager* shopManager = nullptr;
    PassengerManager* passengerManager = nullptr;
    std::string passengerUpgrade;     ///< sprite shown after a passenger step
    std::string transmissionUpgrade;  ///< sprite shown after a transmission step
    engine::Image* updateMessageImg = nullptr;
    engine::Text* upgradeValueText = nullptr;
    engine::ParticleSystem* particles = nullptr;
    engine::Scene::Prefab notEnoughCoinPasseneger;    ///< spawned when a passenger step cannot be paid
    engine::Scene::Prefab notEnoughCoinTransmission;  ///< spawned when a transmission step cannot be paid

    /// Transmission upgrade button: buys one step when below the ceiling and paid for.
    void UpdateTransmission();
    /// Passenger upgrade button: buys one step when below the ceiling and paid for.
    void UpdatePassenger();
    /// Timed task: particles, 1.5 s, then the upgrade popup hides.
    engine::Task HideThisPopUp();

private:
    /// The popup's picture and text line.
    void SetMessage(const std::string& sprite, const std::string& text);
    /// Shows the popup and starts its hide timer.
    void ShowMessage();
    void Spawn(const engine::Scene::Prefab& effect);
};

}  // namespace brellow
