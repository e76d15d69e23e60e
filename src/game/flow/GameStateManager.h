// The run from the play button back to the main menu: starts the moving
// parts in order, ends the run (trip complete or failed), offers a revive
// by rewarded video, counts the bus back in, brings up the game-over screen
// and fades back to the menu while the world is put back. Takes over each
// new bus. Every wait is a timed task of this component.
#pragma once

#include "game/core/Singleton.h"

#include "engine/Math.h"
#include "engine/Task.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace brellow {

class BusAnimationControl;
class BusSystem;
class CoinManager;
class ObstacleGeneration;
class PassengerManager;
class PlatformScrolling;
class Popup;
class RPMMeter;
class RoadConfig;
class ScreenGameOver;

class GameStateManager : public Singleton<GameStateManager> {
public:
    BusSystem* busSystem = nullptr;  ///< the bus in use; set by SetBusReference
    bool isRevived = false;          ///< set by a revive; cleared when the next gear engages
    engine::TaskHandle ReviveScreenTask;  ///< the revive offer in progress

    // Designer-set.
    PassengerManager* passengerManager = nullptr;
    engine::ParticleSystem* speedMoveParticle = nullptr;  ///< the speed lines
    brellow::RPMMeter* RPMMeter = nullptr;
    engine::GameObject* eventSystem = nullptr;  ///< inactive: no on-screen button responds
    Popup* notEnoughCoin = nullptr;
    ScreenGameOver* gameOverScreen = nullptr;
    PlatformScrolling* platformScrolling = nullptr;
    RoadConfig* roadConfig = nullptr;
    CoinManager* coinManager = nullptr;
    engine::GameObject* cameraToFollow = nullptr;  ///< the camera rig, carried as a child of the bus
    engine::Image* blackImg = nullptr;             ///< full-screen fade image
    Popup* reviveScreen = nullptr;                 ///< PopUpRevive
    engine::Image* reviveFillImage = nullptr;      ///< fills over the 5 s offer
    engine::Text* countDownText = nullptr;         ///< "3", "2", "1", "GO..." after a revive
    ObstacleGeneration* obstacleGeneration = nullptr;
    BusAnimationControl* busAnimationController = nullptr;  ///< of the bus in use; set by SetBusReference
    std::vector<int> initPosPointsX;  ///< start x by level (read by the bus motion)

    /// Timed task: eventSystem inactive for `stopTime` seconds, then active.
    /// Other screens start it too (overlaps are fine: each one re-activates at its end).
    engine::Task StopEvent(float stopTime);
    /// Play button: gameplay screen, run state cleared, music down, StartGame.
    void GamePlay();
    /// Timed task: after 1 s starts gauge, bus, road, speed lines, camera, obstacles.
    engine::Task StartGame();
    /// Speed lines on, fully transparent.
    void StartParticles();
    /// Called by the Stop (true) and Brake (false) behaviours. The bus is out of
    /// the fixed-step loop before this returns.
    void GameEnd(bool tripComplete);
    /// Timed task: smoke, 2 s, then the 5 s revive offer when a video is ready.
    engine::Task StartDetection();
    /// A revive video was watched to the end: lock input 4 s, count the bus back in.
    void ReviveButtonFunction();
    /// Timed task: "3", "2", "1", "GO..." one second apart; the bus restarts on "GO...".
    engine::Task CountDown();
    /// Gives up the run: analytics, offer closed, passengers forfeited, game over.
    void SetGameOverConditions();
    /// Timed task: stops the run's parts, then after 1 s shows the game-over screen.
    engine::Task WaitBeforeLevelComplete(bool isComplete);
    /// Home and retry buttons: starts TransiteToMainMenu.
    void GamePlayScreenTransition();
    /// Timed task: 1 s, fade to black, world put back, main menu, fade back.
    engine::Task TransiteToMainMenu();
    /// Called by CreateVehicle for each new bus: destroys the old one and
    /// carries the camera rig on the new one at the same offset.
    void SetBusReference(engine::GameObject* vehicle);

protected:
    void OnEnable() override;

private:
    float ElapsedTime = 0.0f;
    engine::Color color{0, 0, 0, 0};
    engine::Seconds oneSec{1.0f};
    bool isFirstBus = false;

    void SetFade(float alpha);
};

}  // namespace brellow
