// The one control of a run: a tap anywhere shifts up a gear inside the tap
// window; a missed window brakes the bus; after the top gear it waits for
// the top speed and hands over to the final stop.
#pragma once

#include "game/core/Singleton.h"

#include "engine/Task.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace brellow {

class BusBehaviourManager;
class RoadConfig;
class Stop;

class InputManager final : public Singleton<InputManager> {
public:
    BusBehaviourManager* busBehaviour = nullptr;
    RoadConfig* roadConfig = nullptr;
    engine::Text* gearText = nullptr;          ///< "3/5"
    engine::Animator* gearChangeAnim = nullptr;  ///< "ChangeGear" on each shift
    Stop* stopBehaviour = nullptr;
    engine::TaskHandle waitForClickInput;
    engine::TaskHandle waitForBusStop;
    bool isShiftDone = false;  ///< the current window has been used (tap or close)
    engine::Animator* RPMMeterAnim = nullptr;    ///< "CloseGamePlay" when the top gear is engaged
    engine::Animator* lastGearImage = nullptr;   ///< "Animate" when the next gear is the top one
    engine::Animator* maxSpeedReached = nullptr; ///< "Animate" at top speed
    engine::Text* maxSpeedValue = nullptr;       ///< top speed, "114 MPH"

    /// Engages the next gear (entry of Acceleration with false, of Boost with true).
    void StartTimer(bool startDetectionNow);
    /// Stops the tap window in progress and opens a new one.
    void StartDetection();

    /// The tap window; first pass at once, then once per frame.
    engine::Task StartInputDetecting();
    /// The top-speed wait; first pass at once, then once per frame.
    engine::Task WaitForBusStop();

protected:
    void Start() override;

private:
    void BeginTopGearWait();
    void WriteGearText();
    char gearBuffer_[24] = {};
    char speedBuffer_[24] = {};
};

}  // namespace brellow
