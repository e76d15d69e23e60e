#include "game/scene/SceneBuilder.h"

#include "game/core/ProcessingUpdate.h"
#include "game/driving/DrivingAssets.h"
#include "game/driving/InputManager.h"
#include "game/driving/RPMMeter.h"
#include "game/economy/BusUpdates.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyReward.h"
#include "game/economy/ShopManager.h"
#include "game/economy/TimeBaseMultiplierReward.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/ProjectInitialize.h"
#include "game/flow/ViewController.h"
#include "game/presentation/CameraMovement.h"
#include "game/presentation/HapticFeedback.h"
#include "game/presentation/SoundData.h"
#include "game/presentation/SoundManager.h"
#include "game/scene/GameData.h"
#include "game/screens/Palette.h"
#include "game/screens/PopUpRevive.h"
#include "game/screens/ScreenMainMenu.h"
#include "game/screens/ScreenGameOver.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/screens/popups/MenuPopupsBuilder.h"
#include "game/screens/popups/PopUpDailyReward.h"
#include "game/screens/popups/PopUpLevelUp.h"
#include "game/screens/popups/PopUpOfflineEarning.h"
#include "game/screens/popups/PopUpSetting.h"
#include "game/screens/popups/PopUpUpdate.h"
#include "game/services/AppEventAnalytics.h"
#include "game/services/CaptureScreenShot.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/ProgressionAnalytics.h"
#include "game/services/RewardAdsHandler.h"
#include "game/ui/effects/MoveUpAndFadeText.h"
#include "game/ui/effects/MoveUpFadeAway.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/ObstacleGeneration.h"
#include "game/world/PassengerManager.h"
#include "game/world/PlatformScrolling.h"
#include "game/world/ScoreManager.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/services/PlatformServices.h"

namespace brellow {

namespace {

// Where the camera rests around the bus (bus-local: +x ahead, the camera on
// the -z side looking across the road at the bus). Each looks down past the
// bus so it sits whole in the lower middle of the portrait screen, under
// the rating words and over the gauge. The pull-back point is the farthest
// out (its |z| ends the opening pull-back) and the farthest behind (its x
// ends the gear jolt). Eighths of a metre: the rig's sums stay exact.
struct CameraPoint {
    const char* name;
    engine::Vec3 position;
    engine::Vec3 euler;
};
constexpr CameraPoint kCameraPoints[] = {
    {"PointOne", {5.0f, 4.25f, -10.25f}, {15, -25, 0}},    // front three-quarter: the menu and the start of a run
    {"PointTwo", {-7.75f, 5.5f, -13.75f}, {15, 30, 0}},   // pulled back behind; the gear jolt's target
    {"PointThree", {-4.25f, 4.25f, -12.375f}, {13, 20, 0}}, // rear three-quarter while driving
    {"PointFour", {8.0f, 3.75f, -9.375f}, {12, -40, 0}},   // swung round to the front at the end of a completed run
};

engine::Transform* CameraRig(engine::Scene& scene, CameraMovement*& movement, engine::GameObject*& rig) {
    rig = &scene.CreateObject("CameraRig");
    engine::GameObject& camera = scene.CreateObject("MainCamera", rig);
    camera.transform().localPosition = kCameraPoints[0].position;
    camera.transform().SetLocalEulerAngles(kCameraPoints[0].euler);
    movement = &camera.AddComponent<CameraMovement>();
    engine::Transform* points[4] = {};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& point = scene.CreateObject(kCameraPoints[i].name, rig);
        point.transform().localPosition = kCameraPoints[i].position;
        point.transform().SetLocalEulerAngles(kCameraPoints[i].euler);
        points[i] = &point.transform();
    }
    movement->pointOne = points[0];
    movement->pointTwo = points[1];
    movement->pointThree = points[2];
    movement->pointFour = points[3];
    return &camera.transform();
}

// A short word that fades over the main menu (a passenger added, the bus
// full, coins short), beside the button that caused it.
engine::Scene::Prefab FloatingNotice(engine::GameObject* canvas, std::string word, engine::Color color, engine::Vec2 at,
                                     engine::Vec2 size) {
    return [canvas, sprite = "word:" + word, color, at, size](engine::Scene& scene, engine::GameObject*) -> engine::GameObject& {
        engine::GameObject& notice = scene.CreateObject("Notice", canvas);
        auto& rect = notice.AddComponent<engine::RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        auto& image = notice.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.color = color;
        notice.AddComponent<MoveUpFadeAway>().text = &image;
        return notice;
    };
}

engine::Scene::Prefab PassengersReachedNotice(engine::GameObject* canvas) {
    return [canvas](engine::Scene& scene, engine::GameObject*) -> engine::GameObject& {
        engine::GameObject& notice = scene.CreateObject("PassengersReached", canvas);
        auto& rect = notice.AddComponent<engine::RectTransform>();
        rect.anchoredPosition = {0, 40};
        rect.sizeDelta = {560, 200};
        auto& text = notice.AddComponent<engine::Text>();
        text.fontSize = 64;
        text.color = palette::kYellow;
        notice.AddComponent<MoveUpAndFadeText>().text = &text;
        return notice;
    };
}

engine::AudioSource& Channel(engine::Scene& scene, engine::GameObject& parent, const char* name) {
    return scene.CreateObject(name, &parent).AddComponent<engine::AudioSource>();
}

}  // namespace

GameParts BuildGameScene(engine::Scene& scene, const GameData& data, DrivingAssets& driving,
                         const engine::PlatformServices& platform, const ElementRegistry& registry) {
    GameParts parts;
    driving.AttachScene(scene);
    parts.roadConfig = &driving.roadConfig;
    parts.busBehaviourManager = &driving.busBehaviourManager;
    parts.createVehicle = &driving.createVehicle;

    scene.CreateObject("ProcessingUpdate").AddComponent<ProcessingUpdate>();

    // Screens, the run lifecycle and the in-run display come first: the rest registers with them.
    RunScreens screens = BuildRunScreens(scene, data.ui, data.transitions, registry, &data.animations);
    GameStateManager& flow = *screens.gameStateManager;
    UIUpdatingManager& display = *screens.uiUpdatingManager;
    parts.gameStateManager = &flow;
    parts.viewController = screens.viewController;
    parts.rpmMeter = screens.rpmMeter;

    engine::GameObject& managers = scene.CreateObject("Managers");
    SoundManager& sound = managers.AddComponent<SoundManager>();
    sound.audioSource = &Channel(scene, managers, "EffectsChannel");
    sound.audioSource_2 = &Channel(scene, managers, "EngineChannel");
    sound.MusicSource = &Channel(scene, managers, "MusicChannel");
    ApplySoundData(data.sound, sound);
    parts.soundManager = &sound;

    CoinManager& coins = managers.AddComponent<CoinManager>();
    LevelManager& level = managers.AddComponent<LevelManager>();
    ScoreManager& score = managers.AddComponent<ScoreManager>();
    GenerateStations& stations = managers.AddComponent<GenerateStations>();
    InputManager& input = managers.AddComponent<InputManager>();
    PassengerManager& passengers = managers.AddComponent<PassengerManager>();
    TimeBaseMultiplierReward& multiplier = managers.AddComponent<TimeBaseMultiplierReward>();
    DailyReward& daily = managers.AddComponent<DailyReward>();
    BusUpdates& upgrades = managers.AddComponent<BusUpdates>();
    ShopManager& shop = managers.AddComponent<ShopManager>();
    parts.coinManager = &coins;
    parts.levelManager = &level;
    parts.scoreManager = &score;
    parts.generateStations = &stations;
    parts.inputManager = &input;
    parts.passengerManager = &passengers;
    parts.multiplier = &multiplier;
    parts.dailyReward = &daily;
    parts.shopManager = &shop;

    engine::GameObject& services = scene.CreateObject("Services");
    RewardAdsHandler::GameID_Android = data.settings.androidAdGameId;
    RewardAdsHandler::GameID_IOS = data.settings.iosAdGameId;
    RewardAdsHandler& ads = services.AddComponent<RewardAdsHandler>();
    ads.PlacementID = data.settings.rewardedPlacement;
    ads.testMode = data.settings.adTestMode;
    ads.service = platform.rewardedVideo;
    services.AddComponent<ProgressionAnalytics>().service = platform.progressionAnalytics;
    services.AddComponent<AppEventAnalytics>().service = platform.appEventAnalytics;
    LeaderboardManager::leaderboard = data.settings.leaderboardId;
    services.AddComponent<LeaderboardManager>().service = platform.leaderboard;
    services.AddComponent<CaptureScreenShot>();
    HapticFeedback::Bind(platform.vibration);

    // Popups after the coins and the level, which their Awake reads.
    const MenuAddresses addresses{data.settings.storeUrl, data.settings.creditsUrl};
    MenuPopups popups = BuildMenuPopups(scene, data.ui, data.transitions, registry, addresses);
    ConnectMenuPopups(popups, screens, addresses);
    popups.projectInitialize->notifications = platform.notifications;
    popups.setting->appInstall = platform.appInstall;

    // The world: camera rig, road, obstacles, speed lines.
    engine::GameObject* rig = nullptr;
    CameraMovement* camera = nullptr;
    CameraRig(scene, camera, rig);
    engine::GameObject& road = BuildRoad(scene, data.road);
    engine::GameObject& obstacleObject = scene.CreateObject("Obstacles");
    ObstacleGeneration& obstacles = obstacleObject.AddComponent<ObstacleGeneration>();
    BuildObstacleKinds(scene, data.road, obstacles, &obstacleObject);
    engine::GameObject& speedLines = scene.CreateObject("SpeedLines", rig);
    speedLines.transform().localPosition = {6, 2, 0};
    engine::ParticleSystem& speedMoveParticle = speedLines.AddComponent<engine::ParticleSystem>("speedLines");

    // The run lifecycle's references.
    flow.passengerManager = &passengers;
    flow.speedMoveParticle = &speedMoveParticle;
    flow.RPMMeter = screens.rpmMeter;
    flow.platformScrolling = road.GetComponent<PlatformScrolling>();
    flow.roadConfig = &driving.roadConfig;
    flow.coinManager = &coins;
    flow.cameraToFollow = rig;
    flow.obstacleGeneration = &obstacles;
    flow.initPosPointsX = data.road.startPoints;

    // Driving.
    input.busBehaviour = &driving.busBehaviourManager;
    input.roadConfig = &driving.roadConfig;
    input.stopBehaviour = &driving.stop;
    input.gearText = screens.gearText;
    input.gearChangeAnim = screens.gearChangeAnim;
    input.RPMMeterAnim = screens.rpmMeterAnim;
    input.lastGearImage = screens.lastGearImage;
    input.maxSpeedReached = screens.maxSpeedReached;
    input.maxSpeedValue = screens.topSpeedText;
    screens.rpmMeter->targetAngle = data.driving.rpmTargetAngle;
    screens.rpmMeter->roadConfig = &driving.roadConfig;
    screens.rpmMeter->busBehaviourManager = &driving.busBehaviourManager;

    // The display, coins, level and stations.
    display.coinManager = &coins;
    display.roadConfig = &driving.roadConfig;
    screens.gameOver->coinManager = &coins;
    coins.stations = const_cast<StationList*>(&data.stations);
    coins.rateText = screens.rateText;
    coins.coinText = screens.coinText;
    coins.coinGameOverText = screens.coinGameOverText;
    coins.doubleAmountCoin = screens.doubleAmountCoin;
    coins.popUpOffline = popups.offlineEarning;
    stations.stations = coins.stations;
    level.levelText = screens.levelText;
    level.passengerText = screens.levelPassengersText;
    level.LevelUpAnim = screens.coinPassengerAnim;
    level.popUpLevel = popups.levelUp;
    popups.levelUp->coinManager = &coins;
    popups.offlineEarning->coinManager = &coins;

    // Passengers: bought on the main menu with the held button.
    engine::GameObject* menuCanvas = &screens.mainMenu->gameObject();
    passengers.coinManager = &coins;
    passengers.roadConfig = &driving.roadConfig;
    passengers.passengerNumbers = screens.inBusText;
    passengers.coinsValue = screens.passengerPriceText;
    const engine::Vec2 besideAdd{405, -440}, wordSize{230, 100};
    passengers.addPassengerEffect = FloatingNotice(menuCanvas, "+1", palette::kGreen, besideAdd, wordSize);
    passengers.limitReachedEffect = FloatingNotice(menuCanvas, "FULL!", palette::kYellow, besideAdd, wordSize);
    passengers.notEnoughCoinEffect = FloatingNotice(menuCanvas, "NO  COINS", palette::kRed, besideAdd, wordSize);
    passengers.passengerReachedEffect = PassengersReachedNotice(menuCanvas);
    screens.addPassenger->passengerManager = &passengers;

    // Economy between runs.
    multiplier.coinManager = &coins;
    multiplier.popUpOffline = popups.offlineEarning;
    daily.coinManager = &coins;
    daily.timeBaseMultiplier = &multiplier;
    daily.dailyRewardPopUp = popups.dailyReward;
    popups.dailyReward->dailyReward = &daily;
    daily.dailyRewardImg = popups.dailyRewardImg;
    daily.coinRewardImg = data.economy.coinRewardImg;
    daily.multiplierRewardImg = data.economy.multiplierRewardImg;
    daily.rewardShortTextField = popups.dailyShortText;
    daily.rewardLongTextField = popups.dailyLongText;
    daily.timer = popups.dailyTimer;
    upgrades.roadConfig = &driving.roadConfig;
    upgrades.coinManager = &coins;
    upgrades.popUpUpdate = popups.update;
    upgrades.shopManager = &shop;
    upgrades.passengerManager = &passengers;
    upgrades.passengerUpgrade = data.economy.passengerUpgrade;
    upgrades.transmissionUpgrade = data.economy.transmissionUpgrade;
    upgrades.updateMessageImg = popups.updateMessageImg;
    upgrades.upgradeValueText = popups.upgradeValueText;
    upgrades.particles = popups.updateParticles;
    upgrades.notEnoughCoinPasseneger = FloatingNotice(menuCanvas, "NO  COINS", palette::kRed, {265, -774}, {380, 62});
    upgrades.notEnoughCoinTransmission = FloatingNotice(menuCanvas, "NO  COINS", palette::kRed, {-265, -774}, {380, 62});
    screens.transmissionUpgrade->onClick = [&upgrades] { upgrades.UpdateTransmission(); };
    screens.passengerUpgrade->onClick = [&upgrades] { upgrades.UpdatePassenger(); };
    shop.createVehicle = &driving.createVehicle;
    shop.coinManager = &coins;
    shop.data = popups.shopEntries;
    for (std::size_t i = 0; i < shop.data.size(); ++i) {
        shop.data[i].priceValue = data.economy.shopPrices[i];
        shop.data[i].button->onClick = [&shop, i] { shop.BuyItem(static_cast<int>(i)); };
    }

    // Sound switches and the video purposes.
    sound.settingPopUp = popups.setting;
    ads.popUpRevive = screens.popUpRevive;
    ads.offlineEarning = popups.offlineEarning;
    ads.screenGameOver = screens.gameOver;
    return parts;
}

}  // namespace brellow
