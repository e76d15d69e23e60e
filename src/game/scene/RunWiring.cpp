/*
 * Links the run lifecycle, the shift input, the gauge and the shift cue by copying pointers to
 * objects that the screen, manager and world builders have already made.
 */
#include "game/scene/SceneWiring.h"

#include "game/driving/DrivingAssets.h"
#include "game/driving/InputManager.h"
#include "game/driving/RPMMeter.h"
#include "game/flow/GameStateManager.h"
#include "game/presentation/ShiftCue.h"
#include "game/scene/GameData.h"
#include "game/world/PlatformScrolling.h"

#include "engine/GameObject.h"

namespace brellow {

// Creates nothing and dereferences the lifecycle, the road, the input manager, the gauge and the
// cue without a null check, so all of them must be built before this runs.
void WireRun(const SceneWiring& w) {
    const Managers& m = w.managers;
    // The run lifecycle's references.
    GameStateManager& flow = *w.screens.gameStateManager;
    flow.passengerManager = m.passengers;
    flow.speedMoveParticle = w.world.speedLines;
    flow.RPMMeter = w.screens.rpmMeter;
    // World holds the road as a plain object, so its scrolling component is looked up here.
    flow.platformScrolling = w.world.road->GetComponent<PlatformScrolling>();
    // The lifecycle, the input and the gauge share this one roadConfig, which lives inside the
    // driving assets; those must outlive all three.
    flow.roadConfig = &w.driving.roadConfig;
    flow.coinManager = m.coins;
    flow.cameraToFollow = w.world.cameraRig;
    flow.obstacleGeneration = w.world.obstacles;
    flow.initPosPointsX = w.data.road.startPoints;

    // Driving: the shifts and the gauge.
    InputManager& input = *m.input;
    input.busBehaviour = &w.driving.busBehaviourManager;
    input.roadConfig = &w.driving.roadConfig;
    input.stopBehaviour = &w.driving.stop;
    input.gearText = w.screens.gearText;
    input.gearChangeAnim = w.screens.gearChangeAnim;
    input.RPMMeterAnim = w.screens.rpmMeterAnim;
    input.lastGearImage = w.screens.lastGearImage;
    input.maxSpeedReached = w.screens.maxSpeedReached;
    input.maxSpeedValue = w.screens.topSpeedText;
    RPMMeter& gauge = *w.screens.rpmMeter;
    gauge.targetAngle = w.data.driving.rpmTargetAngle;
    gauge.roadConfig = &w.driving.roadConfig;
    gauge.busBehaviourManager = &w.driving.busBehaviourManager;
    w.screens.shiftCue->inputManager = &input;
    w.screens.shiftCue->viewController = w.screens.viewController;
}

}  // namespace brellow
