#include "sim/StateDump.h"

#include "sim/JsonLine.h"

#include "game/core/EncryptedPrefs.h"
#include "game/driving/BusBehaviourManager.h"
#include "game/driving/RoadConfig.h"
#include "game/driving/TypeOfVehicle.h"
#include "game/economy/CoinManager.h"
#include "game/economy/TimeBaseMultiplierReward.h"
#include "game/flow/ViewController.h"
#include "game/presentation/SoundManager.h"
#include "game/scene/Game.h"
#include "game/scene/GameParts.h"
#include "game/ui/BaseUI.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/PassengerManager.h"
#include "game/world/ScoreManager.h"

#include "engine/GameObject.h"

#include <cmath>
#include <string>
#include <vector>

namespace sim {

namespace {

std::string OwnedBuses() {
    std::string list = "[";
    for (int bus = 0; bus < brellow::kVehicleCount; ++bus) {
        if (brellow::EncryptedPrefs::GetInt("ItemNumber" + std::to_string(bus)) == 0) continue;
        if (list.size() > 1) list += ", ";
        list += std::to_string(bus);
    }
    return list + "]";
}

}  // namespace

std::vector<std::string> ShownPopups(brellow::Game& game) {
    std::vector<std::string> names;
    for (const auto& object : game.scene().objects()) {
        const auto* popup = object->GetComponent<brellow::Popup>();
        if (popup && !object->destroyed() && popup->IsVisible()) names.push_back(object->name());
    }
    return names;
}

std::string DumpState(brellow::Game& game, const std::vector<std::string>& pendingNotifications,
                      const PlatformViews& views) {
    const brellow::GameParts& p = game.parts();
    const brellow::RoadConfig& road = *p.roadConfig;
    const engine::FrameTime& time = game.scene().time();
    JsonLine line;
    line.Add("screen", p.viewController->CurrentScreenName())
        .Add("popups", ShownPopups(game))
        .Add("coins", p.coinManager->CoinAmount)
        .Add("coinRate", p.coinManager->CoinRate)
        .Add("level", p.levelManager->level)
        .Add("passengersReached", p.levelManager->passengersReached)
        .Add("highScore", p.scoreManager->highScore)
        .Add("score", p.scoreManager->score)
        .Add("vehicleCurrentSpeed", road.vehicleCurrentSpeed)
        .Add("vehicleTargetSpeed", road.vehicleTargetSpeed)
        .Add("currentGear", road.currentGear)
        .Add("numberOfGears", road.numberOfGears)
        .Add("behaviour", brellow::ToString(p.busBehaviourManager->GetCurrentBehaviour()))
        .Add("passengers", p.passengerManager->passengers)
        .Add("priceOfPassenger", p.passengerManager->priceOfPassenger)
        .Add("busNumber", road.busNumber)
        .Add("passengerLimit", road.passengerLimit)
        .Add("passengerAlreadyTraveled", road.passengerAlreadyTraveled)
        .Add("stationCross", p.generateStations->stationCross)
        .Add("rewardAmount", p.coinManager->RewardAmount)
        .Add("amountForClicks", p.coinManager->amountForClicks)
        .Add("multiplierTimer", p.multiplier->timer)
        .Add("rewardNumber", brellow::EncryptedPrefs::GetInt("RewardNumber"))
        .Add("rewardDate", brellow::EncryptedPrefs::GetString("RewardDate"))
        .Add("lastLoginDay", brellow::EncryptedPrefs::GetString("LastLoginDay"))
        .AddRaw("ownedBuses", OwnedBuses())
        .Add("selectedBus", brellow::EncryptedPrefs::GetInt("SelectedItem"))
        .Add("music", p.soundManager->isMusicOn)
        .Add("sfx", p.soundManager->isSFXOn)
        .Add("vibrate", p.soundManager->isVibrateOn)
        .Add("notifications", pendingNotifications)
        .Add("videoShowing", views.videoShowing)
        .Add("leaderboardShowing", views.leaderboardShowing)
        // Microseconds are plenty; they hide the float sum's last digits.
        .Add("time", std::round(time.time * 1e6) / 1e6)
        .Add("frame", static_cast<long long>(time.frameCount));
    return line.str();
}

}  // namespace sim
