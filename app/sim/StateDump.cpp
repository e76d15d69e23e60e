/*
 * Turns the state of a running game into one JSON line, for the `dump` command and for callers
 * that bring their own context. The longer DumpState overload collects what lies outside the game
 * (pending notifications, platform views, a freshly built finger probe) into a DumpContext and
 * passes it to the shorter one, which reads the game's parts and saved preferences and writes the
 * fields in a fixed order. The helpers work out the popup lists and the owned buses.
 */
#include "sim/StateDump.h"

#include "sim/FingerProbe.h"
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
#include "game/ui/PopupQueue.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/PassengerManager.h"
#include "game/world/ScoreManager.h"
#include "platform/services/LocalServices.h"

#include "engine/GameObject.h"

#include <cmath>
#include <string>
#include <vector>

namespace sim {

namespace {

// The result holds borrowed pointers in the scene's object order, so it must be used before the
// scene changes. Objects marked destroyed can still be in the scene's list and are left out.
std::vector<const engine::GameObject*> ShownPopupObjects(brellow::Game& game) {
    std::vector<const engine::GameObject*> shown;
    for (const auto& object : game.scene().objects()) {
        const auto* popup = object->GetComponent<brellow::Popup>();
        if (popup && !object->destroyed() && popup->IsVisible()) shown.push_back(object.get());
    }
    return shown;
}

/// Popups that opened while another was up and wait their turn, first in line first.
std::vector<std::string> WaitingPopups() {
    std::vector<std::string> names;
    // There may be no queue at all, in which case the list is empty.
    if (const brellow::PopupQueue* queue = brellow::PopupQueue::Instance) {
        for (const brellow::Popup* popup : queue->WaitingPopups()) names.push_back(popup->gameObject().name());
    }
    return names;
}

std::vector<std::string> Names(const std::vector<const engine::GameObject*>& objects) {
    std::vector<std::string> names;
    for (const engine::GameObject* object : objects) names.push_back(object->name());
    return names;
}

/// {"PopUpDailyReward": true, ...}: whether each shown popup is on screen, in front.
std::string DrawnPopups(const std::vector<const engine::GameObject*>& shown, const FingerProbe& probe) {
    // The text starts as one brace, so a size above 1 means an entry is already there and a comma
    // is due. With nothing shown the result is {}. A popup can count as shown and still be false
    // here when the probe does not find it drawn.
    std::string json = "{";
    for (const engine::GameObject* popup : shown) {
        if (json.size() > 1) json += ", ";
        json += JsonLine::Quote(popup->name()) + ": " + (probe.Drawn(*popup) ? "true" : "false");
    }
    return json + "}";
}

std::string OwnedBuses() {
    std::string list = "[";
    // A bus counts as owned when its saved ItemNumber entry is not 0. With nonzero values for
    // buses 0 and 2 alone the result is [0, 2], numbers rather than strings, which is why it is
    // added raw.
    for (int bus = 0; bus < brellow::kVehicleCount; ++bus) {
        if (brellow::EncryptedPrefs::GetInt("ItemNumber" + std::to_string(bus)) == 0) continue;
        if (list.size() > 1) list += ", ";
        list += std::to_string(bus);
    }
    return list + "]";
}

}  // namespace

std::vector<std::string> ShownPopups(brellow::Game& game) { return Names(ShownPopupObjects(game)); }

// The probe in the context is optional, but if there is one it must have been built for the scene
// as it stands. Gameplay values come from the live parts, while the reward, login and bus entries
// are read from the saved preferences at the moment of the dump.
std::string DumpState(brellow::Game& game, const DumpContext& context) {
    const brellow::GameParts& p = game.parts();
    const brellow::RoadConfig& road = *p.roadConfig;
    // Its running time is rounded to six decimals below: 12.3456789 is written as 12.345679.
    const engine::FrameTime& time = game.scene().time();
    // Gathered once and used for both `popups` and `popupsDrawn`, so the two fields name the same
    // popups.
    const std::vector<const engine::GameObject*> shown = ShownPopupObjects(game);
    JsonLine line;
    line.Add("screen", p.viewController->CurrentScreenName())
        .Add("popups", Names(shown))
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
        .Add("notifications", context.pendingNotifications)
        .Add("videoShowing", context.views.videoShowing)
        .Add("leaderboardShowing", context.views.leaderboardShowing)
        // Microseconds are plenty; they hide the float sum's last digits.
        .Add("time", std::round(time.time * 1e6) / 1e6)
        .Add("frame", static_cast<long long>(time.frameCount))
        .Add("session", static_cast<long long>(context.session));
    // Without a probe the field is left out altogether, so a reader can tell "not checked" from an
    // empty object.
    if (context.probe) line.AddRaw("popupsDrawn", DrawnPopups(shown, *context.probe));
    line.Add("popupsWaiting", WaitingPopups());
    return line.str();
}

std::string DumpState(brellow::Game& game, platform::LocalServices& services, const PlatformViews& views,
                      int session) {
    DumpContext context;
    for (const auto& n : services.notifications().pending()) {
        // Each notification becomes one readable string of title, message and delay, so the dump
        // needs no nested objects.
        context.pendingNotifications.push_back(n.title + ": " + n.message + " in " + std::to_string(n.delaySeconds) + " s");
    }
    context.views = views;
    // Built anew for this dump so that it matches the current scene. The context borrows its
    // address, which holds because the inner call returns finished text before the probe goes out
    // of scope.
    FingerProbe probe(game);
    probe.Build(game.scene());
    context.probe = &probe;
    context.session = session;
    return DumpState(game, context);
}

}  // namespace sim
