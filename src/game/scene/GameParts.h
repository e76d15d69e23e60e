// Pointers to the game's one-instance components, set when the scene is
// built; valid while the Game lives.
#pragma once

namespace engine {
// Forward declarations are enough for pointers; a file that calls through one includes that
// class's own header.
class GameObject;
}

namespace brellow {

class BusUpdates;
class CoinManager;
class CreateVehicle;
class DailyReward;
class GameStateManager;
class GenerateStations;
class InputManager;
class LevelManager;
class ObstacleGeneration;
class PassengerManager;
class RPMMeter;
class RoadConfig;
class ScoreManager;
class ShopManager;
class SoundManager;
class TimeBaseMultiplierReward;
class ViewController;
class BusBehaviourManager;
struct MenuPopups;
struct RunScreens;

// Plain pointers that own nothing: the components belong to objects in the scene. They start null,
// and Game::Build assigns the whole struct at once from BuildGameScene's result. Game's reload
// methods use several of them without a null check, coinManager and shopManager among them, so the
// build has to set those.
struct GameParts {
    RoadConfig* roadConfig = nullptr;
    BusBehaviourManager* busBehaviourManager = nullptr;
    CreateVehicle* createVehicle = nullptr;
    GameStateManager* gameStateManager = nullptr;
    ViewController* viewController = nullptr;
    InputManager* inputManager = nullptr;
    RPMMeter* rpmMeter = nullptr;
    CoinManager* coinManager = nullptr;
    LevelManager* levelManager = nullptr;
    ScoreManager* scoreManager = nullptr;
    PassengerManager* passengerManager = nullptr;
    GenerateStations* generateStations = nullptr;
    SoundManager* soundManager = nullptr;
    TimeBaseMultiplierReward* multiplier = nullptr;
    DailyReward* dailyReward = nullptr;
    ShopManager* shopManager = nullptr;
    BusUpdates* busUpdates = nullptr;
    ObstacleGeneration* obstacleGeneration = nullptr;
    // The object itself and not a component on it; Game::ApplyRoad hands it to ApplyRoadEdits.
    engine::GameObject* road = nullptr;
};

}  // namespace brellow
