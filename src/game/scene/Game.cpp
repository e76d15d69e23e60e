/*
 * Turns a data folder and a platform into a running game, then feeds edited data into it. Create
 * loads the data and constructs a Game when the load reported no fault; Build then binds the saves
 * and fills the scene, while a callback records elements by path in elements_. ApplyLiveData goes
 * through the changed file names, copies what can change from the fresh data into data_ and hands
 * it on to the objects behind parts_ and driving_. Several steps compare fresh data with data_, so
 * data_ is overwritten after such a comparison and not before.
 */
#include "game/scene/Game.h"

#include "game/core/EncryptedPrefs.h"
#include "game/scene/SavedValueRanges.h"
#include "game/scene/SceneBuilder.h"
#include "game/driving/DrivingAssets.h"
#include "game/economy/BusUpdates.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyReward.h"
#include "game/economy/ShopManager.h"
#include "game/flow/GameStateManager.h"
#include "game/world/WorldData.h"
#include "game/flow/ViewController.h"
#include "game/presentation/SoundData.h"
#include "game/scene/GameParts.h"
#include "game/ui/BaseUI.h"


namespace brellow {

std::unique_ptr<Game> Game::Create(const GameEnvironment& environment, std::string& error) {
    data::DataErrors errors;
    GameData gameData = LoadGameData(environment.dataDirectory, errors);
    if (!errors.empty()) {
        error = errors.Report();
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it. Building is a second step
    // because Build's callback captures this and fills a member of the finished object.
    std::unique_ptr<Game> game(new Game(std::move(gameData), environment));
    game->Build();
    return game;
}

// Members are initialised in the order the header declares them. data_ comes first, so driving_ is
// built from the member and not from the parameter, which has been moved from by then.
Game::Game(GameData data, const GameEnvironment& environment)
    : data_(std::move(data)),
      platform_(environment.platform),
      driving_(std::make_unique<DrivingAssets>(data_.driving, data_.animations.For("Bus"))),
      parts_(std::make_unique<GameParts>()),
      scene_(std::make_unique<engine::Scene>(environment.services)) {}

// Resetting by hand ends the scene before the other members, whatever order they are declared in.
Game::~Game() { scene_.reset(); }

void Game::Build() {
    const engine::Services& services = scene_->services();
    // The prefs get the address of the settings inside data_, so these must stay in place while
    // the prefs are bound; the reload branches below leave them alone. Binding comes before the
    // clamping, which works on saved values.
    EncryptedPrefs::Bind(services.store, services.random, &data_.settings.prefs);
    if (services.store) ClampSavedValues(data_);

    // The scope stays open until Build returns and so spans the whole scene build. A path reported
    // twice to the callback keeps the later object.
    engine::Scene::BuildScope scope(*scene_);
    *parts_ = BuildGameScene(*scene_, data_, *driving_, platform_,
                             [this](std::string path, engine::GameObject& object) { elements_[std::move(path)] = &object; });
}

engine::GameObject* Game::FindElement(std::string_view path) const {
    // The map's transparent comparison (std::less<>) looks up a string_view without making a
    // string of it.
    const auto it = elements_.find(path);
    return it == elements_.end() ? nullptr : it->second;
}

// Handles the names one by one in the order given. A catalogue whose size changed fails its own
// branch's condition and falls through to the waiting branch near the end. fresh is taken by
// value, so whole libraries can be moved out of it.
LiveDataReport Game::ApplyLiveData(GameData fresh, const std::vector<std::string>& changedFiles) {
    LiveDataReport report;
    for (const std::string& file : changedFiles) {
        if (file == "ui.json") {
            // Has to run before data_.ui takes the new layout: elements move by the difference
            // between old and new, and two equal layouts would move nothing.
            const int moved = ApplyLayout(elements_, data_.ui, fresh.ui);
            data_.ui.layout = fresh.ui.layout;
            data_.ui.fadeColor = fresh.ui.fadeColor;
            data_.ui.ratingPictures = fresh.ui.ratingPictures;
            report.applied.push_back("ui.json: " + std::to_string(moved) + " elements placed anew");
        } else if (file == "buses.json" && fresh.driving.buses.size() == data_.driving.buses.size()) {
            data_.driving.buses = fresh.driving.buses;
            // UpdateBuses is given data_.driving, so the new buses must be stored there first.
            driving_->UpdateBuses(data_.driving, data_.animations.For("Bus"));
            if (RefreshBusFigures()) {
                report.applied.push_back("buses.json: bus figures and looks");
            } else {
                report.waiting.push_back("buses.json: the bus on the road keeps its figures until this run ends");
                // The edited buses are already in data_ by now; the flag tells the caller to try
                // RefreshBusFigures again later.
                report.busWaits = true;
            }
        } else if (file == "stations.json" && fresh.stations.stations.size() == data_.stations.stations.size()) {
            // The equal sizes checked above make i valid in both lists. Four fields are copied one
            // by one; anything else in a Station keeps its live value.
            for (std::size_t i = 0; i < fresh.stations.stations.size(); ++i) {
                Station& live = data_.stations.stations[i];
                const Station& edited = fresh.stations.stations[i];
                live.goldPerHour = edited.goldPerHour;
                live.distance = edited.distance;
                live.rewardGoldofStation = edited.rewardGoldofStation;
                live.station = edited.station;
            }
            parts_->coinManager->RefreshRate();
            report.applied.push_back("stations.json: station figures and looks, the coin rate");
        } else if (file == "transitions.json") {
            // Moved aside before the new library takes its place, so the old one is not destroyed
            // here. A reload adds one more to this list, which is freed with the Game.
            retiredTransitions_.push_back(std::move(data_.transitions));
            data_.transitions = std::move(fresh.transitions);
            for (const auto& object : scene_->objects()) {
                auto* screen = object->GetComponent<BaseUI>();
                // Transitions are looked up by object name, and screens and popups are root
                // objects, so children and destroyed objects are passed over.
                if (!screen || object->parent() || object->destroyed()) continue;
                const ScreenTransitions slots = data_.transitions.For(object->name());
                screen->showAnimation = slots.show;
                screen->hideAnimation = slots.hide;
            }
            report.applied.push_back("transitions.json: screen and popup transitions");
        } else if (file == "sounds.json") {
            data_.sound = fresh.sound;
            ApplySoundData(data_.sound, *parts_->soundManager);
            report.applied.push_back("sounds.json: clips, bus sounds and channel volumes");
        } else if (file == "economy.json" && fresh.economy.shopPrices.size() == data_.economy.shopPrices.size()) {
            data_.economy = fresh.economy;
            // Reads its values from data_.economy, hence the copy just before.
            ApplyEconomy();
            report.applied.push_back("economy.json: bus prices, daily rewards and upgrade pictures");
        } else if (file == "road.json") {
            ApplyRoad(fresh, report);
        } else if (file == "animations.json") {
            std::vector<std::string> waiting;
            const int clips = data_.animations.UpdateClips(fresh.animations, waiting);
            report.applied.push_back("animations.json: " + std::to_string(clips) + " clips");
            for (const std::string& animator : waiting) {
                report.waiting.push_back("animations.json: " + animator + "'s clips of other triggers take effect at the next start");
            }
        } else if (file == "effects.json") {
            // The renderer follows these templates and takes them at its next frame.
            data_.effects.ReplaceWith(std::move(fresh.effects));
            report.applied.push_back("effects.json: particle effect templates");
        } else if (file == "buses.json" || file == "stations.json" || file == "economy.json") {
            // Reached when the size check above failed: 11 buses reloaded over 10 live ones land
            // here, and data_ keeps the 10.
            report.waiting.push_back(file + ": a catalogue of another size takes effect at the next start");
        } else {
            report.waiting.push_back(file + ": takes effect at the next start");
        }
    }
    return report;
}

void Game::ApplyEconomy() {
    const EconomyData& economy = data_.economy;
    parts_->shopManager->SetPrices(economy.shopPrices);
    DailyReward& daily = *parts_->dailyReward;
    daily.coinRewardImg = economy.coinRewardImg;
    daily.multiplierRewardImg = economy.multiplierRewardImg;
    daily.amounts = economy.dailyAmounts;
    BusUpdates& upgrades = *parts_->busUpdates;
    upgrades.passengerUpgrade = economy.passengerUpgrade;
    upgrades.transmissionUpgrade = economy.transmissionUpgrade;
}

void Game::ApplyRoad(const GameData& fresh, LiveDataReport& report) {
    // Applies what the running road can take and returns the names of what it cannot; the two
    // checks below add to that list.
    std::vector<std::string> waiting =
        ApplyRoadEdits(*parts_->road, *parts_->obstacleGeneration, data_.road, fresh.road);
    parts_->gameStateManager->initPosPointsX = fresh.road.startPoints;
    driving_->brake.speed = fresh.driving.brakeCurve;
    // Built into the gauge's dial and the behaviours' set at start.
    if (fresh.driving.rpmTargetAngle != data_.driving.rpmTargetAngle) waiting.push_back("the gauge's sweep");
    if (fresh.driving.behaviours != data_.driving.behaviours) waiting.push_back("the behaviours' list");
    // Stored after ApplyRoadEdits has had the old data_.road beside the fresh one.
    data_.road.startPoints = fresh.road.startPoints;
    data_.road.obstacleOffset = fresh.road.obstacleOffset;
    data_.road.maxTimeTillCreate = fresh.road.maxTimeTillCreate;
    data_.driving.brakeCurve = fresh.driving.brakeCurve;
    report.applied.push_back("road.json: road and obstacle looks, obstacle timing, start points, the brake");
    for (const std::string& what : waiting) report.waiting.push_back("road.json: " + what + " take effect at the next start");
}

bool Game::RefreshBusFigures() {
    // A run counts as under way while GamePlay is the current screen.
    if (parts_->viewController->CurrentScreenName() == "GamePlay") return false;
    const VehicleList& current = driving_->createVehicle.currentVehicle;
    // With no vehicle chosen there is nothing to refresh, and the call still returns true, so the
    // caller does not wait.
    if (current.vehicles) driving_->roadConfig.SetData(current.vehicleType, *current.vehicles);
    return true;
}

}  // namespace brellow
