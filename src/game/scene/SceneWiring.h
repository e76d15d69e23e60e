// What the scene build makes, subsystem by subsystem, and hands to the
// wiring functions that set the references between them (as a designer
// sets fields in the editor). Each builder makes its objects in the order
// the game has always made them: that order is the update order.
#pragma once

#include "game/scene/MenuPopupsBuilder.h"
#include "game/scene/RunScreensBuilder.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Scene;
struct PlatformServices;
}  // namespace engine

namespace brellow {

class BusUpdates;
class CoinManager;
class DailyReward;
class DrivingAssets;
class GenerateStations;
class InputManager;
class LevelManager;
class ObstacleGeneration;
class PassengerManager;
class RewardAdsHandler;
class ScoreManager;
class ShopManager;
class SoundManager;
class TimeBaseMultiplierReward;
class StationList;
struct GameData;
struct RoadData;
struct SoundData;

namespace data {
struct GameSettings;
}  // namespace data

/// The one-instance managers on the "Managers" object.
struct Managers {
    SoundManager* sound = nullptr;
    CoinManager* coins = nullptr;
    LevelManager* level = nullptr;
    ScoreManager* score = nullptr;
    GenerateStations* stations = nullptr;
    InputManager* input = nullptr;
    PassengerManager* passengers = nullptr;
    TimeBaseMultiplierReward* multiplier = nullptr;
    DailyReward* daily = nullptr;
    BusUpdates* upgrades = nullptr;
    ShopManager* shop = nullptr;
};

/// The world the bus drives through.
struct World {
    engine::GameObject* cameraRig = nullptr;
    engine::GameObject* road = nullptr;
    ObstacleGeneration* obstacles = nullptr;
    engine::ParticleSystem* speedLines = nullptr;
};

/// Everything built, for the wiring functions.
struct SceneWiring {
    const GameData& data;
    /// The station list the coins and the stations update as passengers are delivered.
    StationList& stations;
    DrivingAssets& driving;
    RunScreens& screens;
    MenuPopups& popups;
    const Managers& managers;
    RewardAdsHandler& ads;
    const World& world;
};

/// "Managers": the sound manager with its three channels, then the game's managers.
[[nodiscard]] Managers BuildManagers(engine::Scene& scene, const SoundData& sound);
/// "Services": the rewarded videos, the two analytics, the leaderboard, the screenshot; binds the vibration.
RewardAdsHandler& BuildServices(engine::Scene& scene, const data::GameSettings& settings,
                                const engine::PlatformServices& platform);
/// The camera rig and its four resting points, the road, the obstacles, the speed lines.
[[nodiscard]] World BuildWorld(engine::Scene& scene, const RoadData& road);

/// The run lifecycle and the gauge's and the shifts' references.
void WireRun(const SceneWiring& wiring);
/// The coins, the level, the stations and the passengers bought on the main menu.
void WireEconomy(const SceneWiring& wiring);
/// The offline multiplier, the daily reward, the upgrades and the bus shop.
void WireBetweenRuns(const SceneWiring& wiring);
/// The sound switches and what each rewarded video is for.
void WireServices(const SceneWiring& wiring);

}  // namespace brellow
