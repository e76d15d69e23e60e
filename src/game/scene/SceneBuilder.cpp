/*
 * Assembles the whole game scene in two phases: first every object is built, then the references
 * between subsystems are set. The builders return structs of pointers, which are bundled into one
 * SceneWiring and passed to the Wire functions. The caller gets the main components back as a
 * GameParts.
 */
#include "game/scene/SceneBuilder.h"

#include "game/core/ProcessingUpdate.h"
#include "game/driving/DrivingAssets.h"
#include "game/flow/ProjectInitialize.h"
#include "game/scene/GameData.h"
#include "game/scene/SceneWiring.h"
#include "game/screens/popups/PopUpSetting.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/services/PlatformServices.h"

namespace brellow {

namespace {

// Copies addresses only. The road config, bus behaviour and vehicle creator are members of
// `driving`, so the returned parts are usable only while both it and the scene exist.
GameParts PartsOf(DrivingAssets& driving, const RunScreens& screens, const Managers& m, const World& world) {
    GameParts parts;
    parts.roadConfig = &driving.roadConfig;
    parts.busBehaviourManager = &driving.busBehaviourManager;
    parts.createVehicle = &driving.createVehicle;
    parts.gameStateManager = screens.gameStateManager;
    parts.viewController = screens.viewController;
    parts.rpmMeter = screens.rpmMeter;
    parts.soundManager = m.sound;
    parts.coinManager = m.coins;
    parts.levelManager = m.level;
    parts.scoreManager = m.score;
    parts.generateStations = m.stations;
    parts.inputManager = m.input;
    parts.passengerManager = m.passengers;
    parts.multiplier = m.multiplier;
    parts.dailyReward = m.daily;
    parts.shopManager = m.shop;
    parts.busUpdates = m.upgrades;
    parts.obstacleGeneration = world.obstacles;
    parts.road = world.road;
    return parts;
}

}  // namespace

GameParts BuildGameScene(engine::Scene& scene, GameData& data, DrivingAssets& driving,
                         const engine::PlatformServices& platform, const ElementRegistry& registry) {
    driving.AttachScene(scene);
    // Made ahead of the screens, managers and world; since creation order is update order, moving
    // this line changes when it runs within a frame.
    scene.CreateObject("ProcessingUpdate").AddComponent<ProcessingUpdate>();

    // Screens, the run lifecycle and the in-run display come first: the rest registers with them.
    RunScreens screens = BuildRunScreens(scene, data.ui, data.transitions, registry, &data.animations);
    const Managers managers = BuildManagers(scene, data.sound);
    RewardAdsHandler& ads = BuildServices(scene, data.settings, platform);

    // Popups after the coins and the level, which their Awake reads.
    const MenuAddresses addresses{data.settings.storeUrl, data.settings.creditsUrl};
    MenuPopups popups = BuildMenuPopups(scene, data.ui, data.transitions, registry, addresses);
    ConnectMenuPopups(popups, screens, addresses);
    popups.projectInitialize->notifications = platform.notifications;
    popups.setting->appInstall = platform.appInstall;

    // WireRun dereferences the road, so the world has to exist before the wiring starts.
    const World world = BuildWorld(scene, data.road);

    // Holds references to this function's locals, so it must not be kept after the call. The
    // station list is passed separately because `data` is const in there and the list has to stay
    // changeable.
    const SceneWiring wiring{data, data.stations, driving, screens, popups, managers, ads, world};
    WireRun(wiring);
    WireEconomy(wiring);
    WireBetweenRuns(wiring);
    WireServices(wiring);
    return PartsOf(driving, screens, managers, world);
}

}  // namespace brellow
