/*
 * Builds the run's screens, revive popup, HUD and fade as scene objects, and wires their widgets
 * to the components that drive them. BuildRunScreens creates the flow components first, because
 * the Build functions write widget pointers straight into UIUpdatingManager and GameStateManager.
 * ScreenFactory makes the individual elements, taking place and size from UIData by path and
 * reporting them to the registry. What later wiring needs comes back in RunScreens, whose pointers
 * refer to objects living in the scene.
 */
#include "game/screens/RunScreensBuilder.h"

#include "game/driving/RPMMeter.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/ViewController.h"
#include "game/screens/PopUpRevive.h"
#include "game/screens/ScreenGameOver.h"
#include "game/screens/ScreenGameplay.h"
#include "game/screens/ScreenMainMenu.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/world/PassengerManager.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace brellow {

namespace {

// Readable on the dark backdrops the renderer draws behind screens.
constexpr engine::Color kButtonColor{0.98f, 0.62f, 0.13f, 1};
constexpr engine::Color kLabelColor{1, 1, 1, 1};
// BuildMainMenu repeats this 24 as a literal for the shade over the held button; change both
// together or the shade's corners no longer match the button's.
constexpr float kButtonCorner = 24;

}  // namespace

// Returns the canvas object and hands back its "Content" child through `content`, the parent that
// the screen builders hang their elements on. Backdrop and Content both span the full reference
// canvas, so a position of (0, 0) under Content is the middle of the reference screen.
engine::GameObject& ScreenFactory::RootObject(std::string_view name, int sortingOrder, engine::GameObject*& content) {
    engine::GameObject& root = scene_.CreateObject(std::string(name));
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    engine::GameObject& backdrop = scene_.CreateObject("Backdrop", &root);
    backdrop.AddComponent<engine::RectTransform>().sizeDelta = kReferenceCanvas;
    content = &scene_.CreateObject("Content", &root);
    content->AddComponent<engine::RectTransform>().sizeDelta = kReferenceCanvas;
    return root;
}

// The name picks the pair of transitions; both slots are overwritten, so a value set on the screen
// before this call is lost.
void ScreenFactory::AssignTransitions(BaseUI& screen, std::string_view name) const {
    const ScreenTransitions slots = transitions_.For(name);
    screen.showAnimation = slots.show;
    screen.hideAnimation = slots.hide;
}

// The object is named by what follows the first slash: in "MainMenu/Play" the slash is at 8, so
// the name is "Play". A path without a slash keeps its whole text, because npos + 1 wraps to 0. A
// path without a layout entry still yields an object, with the neutral placement of 100 x 100 at
// the centre.
engine::GameObject& ScreenFactory::Element(engine::GameObject& parent, std::string_view path) {
    const std::string_view name = path.substr(path.find('/') + 1);
    engine::GameObject& object = scene_.CreateObject(std::string(name), &parent);
    const ElementLayout& layout = ui_.Layout(path);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = layout.position;
    rect.sizeDelta = layout.size;
    // The registry gets the full path, since short names such as "Title" occur on more than one
    // screen. It runs before the caller adds an Image, Button or Text, so at this point the object
    // carries only its RectTransform.
    registry_(std::string(path), object);
    return object;
}

// Here the text sits on the registered element itself, unlike a button's text, which sits on a
// "Label" child.
engine::Text& ScreenFactory::Label(engine::GameObject& parent, std::string_view path, std::string_view text) {
    engine::GameObject& object = Element(parent, path);
    return AddText(object, path, text);
}

// `onClick` may be empty: the add-passenger and upgrade buttons are built that way and passed out
// through RunScreens to be bound elsewhere. The caption goes on a child object, so code that needs
// it must search the children, as BuildGameOver does.
engine::Button& ScreenFactory::MakeButton(engine::GameObject& parent, std::string_view path, std::string_view label,
                                          std::function<void()> onClick) {
    engine::GameObject& object = Element(parent, path);
    auto& image = object.AddComponent<engine::Image>();
    image.cornerRadius = kButtonCorner;
    image.color = kButtonColor;
    auto& button = object.AddComponent<engine::Button>();
    button.onClick = std::move(onClick);
    AddLabelChild(object, path, label);
    return button;
}

// Same build as MakeButton, but the callback receives the toggle's new value.
engine::Toggle& ScreenFactory::MakeToggle(engine::GameObject& parent, std::string_view path, std::string_view label,
                                          std::function<void(bool)> onValueChanged) {
    engine::GameObject& object = Element(parent, path);
    auto& image = object.AddComponent<engine::Image>();
    image.cornerRadius = kButtonCorner;
    image.color = kButtonColor;
    auto& toggle = object.AddComponent<engine::Toggle>();
    toggle.onValueChanged = std::move(onValueChanged);
    AddLabelChild(object, path, label);
    return toggle;
}

engine::Image& ScreenFactory::Picture(engine::GameObject& parent, std::string_view path) {
    return Element(parent, path).AddComponent<engine::Image>();
}

// The font size is looked up by path rather than read from `object`, because a button's label
// child has no layout entry and borrows the one of its button.
engine::Text& ScreenFactory::AddText(engine::GameObject& object, std::string_view path, std::string_view text) {
    auto& label = object.AddComponent<engine::Text>();
    label.fontSize = ui_.Layout(path).fontSize;
    label.color = kLabelColor;
    label.SetText(text);
    return label;
}

// Bypasses Element, so the child is neither registered nor expected in the layout. It takes the
// button's full size, which lets the text use the whole face.
void ScreenFactory::AddLabelChild(engine::GameObject& object, std::string_view path, std::string_view label) {
    engine::GameObject& labelObject = scene_.CreateObject("Label", &object);
    labelObject.AddComponent<engine::RectTransform>().sizeDelta = ui_.Layout(path).size;
    AddText(labelObject, path, label);
}

namespace {

// The click handlers capture the menu by reference, so the menu component must live as long as its
// buttons. The menu's three popup pointers are not set here; until they are, the buttons for them
// do nothing, because ScreenMainMenu skips a null popup.
void BuildMainMenu(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display) {
    engine::GameObject* content = nullptr;
    ScreenMainMenu& menu = f.Root<ScreenMainMenu>("MainMenu", 0, content);
    out.mainMenu = &menu;
    menu.thisScreenAnim = &menu.gameObject().AddComponent<engine::Animator>();
    menu.titleAnim = &f.Label(*content, "MainMenu/Title", "BRELLOW").gameObject().AddComponent<engine::Animator>();
    f.MakeButton(*content, "MainMenu/Play", "PLAY", [&menu] { menu.PlayButton(); });
    out.settingsButton = &f.MakeButton(*content, "MainMenu/Settings", "Settings", [&menu] { menu.Setting(); });
    // The menu gets the whole object, not the Button, because it switches the object on in Show
    // and off in Hide.
    menu.settingButton = &out.settingsButton->gameObject();
    f.MakeButton(*content, "MainMenu/BusShop", "Bus  Shop", [&menu] { menu.BusShop(); });
    f.MakeButton(*content, "MainMenu/DailyReward", "Daily", [&menu] { menu.DailyReward(); });
    f.MakeButton(*content, "MainMenu/RateUs", "Rate  Us", [&menu] { menu.RateUs(); });
    f.MakeButton(*content, "MainMenu/Leaderboard", "Top", [&menu] { menu.LeaderBoard(); });
    display.passengerReachText = &f.Label(*content, "MainMenu/PassengerReached");

    // Held, not clicked: ButtonHeldDetectiopn binds the press and release.
    engine::Button& add = f.MakeButton(*content, "MainMenu/AddPassenger", "Add  Passenger", {});
    out.addPassenger = &add.gameObject().AddComponent<ButtonHeldDetectiopn>();
    // The shade is created directly in the scene, without a path of its own, and copies the
    // button's layout size so that it covers the button exactly at any configured size. It starts
    // inactive, and ButtonHeldDetectiopn receives it as blackImg.
    engine::GameObject& held = f.scene().CreateObject("Held", &add.gameObject());
    held.AddComponent<engine::RectTransform>().sizeDelta = f.ui().Layout("MainMenu/AddPassenger").size;
    auto& shade = held.AddComponent<engine::Image>();
    shade.color = {0, 0, 0, 0.35f};
    shade.cornerRadius = 24;
    held.SetActive(false);
    out.addPassenger->blackImg = &held;
    out.inBusText = &f.Label(*content, "MainMenu/InBus");
    out.passengerPriceText = &f.Label(*content, "MainMenu/PassengerPrice");

    // One button, two holders: RunScreens and the display manager must point to the same object,
    // or the display would update a button other than the one bound for presses. The price, coin
    // and step badge are its children and so belong to it on screen.
    out.transmissionUpgrade = &f.MakeButton(*content, "MainMenu/TransmissionUpgrade", "Transmission", {});
    display.transmissionUpgrade = out.transmissionUpgrade;
    engine::GameObject& transmission = out.transmissionUpgrade->gameObject();
    display.transmissionUpgradePrice = &f.Label(transmission, "MainMenu/TransmissionPrice");
    engine::Image& transmissionCoin = f.Picture(transmission, "MainMenu/TransmissionCoin");
    transmissionCoin.sprite = "coin";
    display.transmissionCoins = &transmissionCoin.gameObject();
    // The step number sits on a badge: its parent object is what shows and hides.
    engine::GameObject& badge = f.scene().CreateObject("StepBadge", &transmission);
    // The badge has no layout entry and keeps the default RectTransform; only the step label
    // inside it is placed from the data.
    badge.AddComponent<engine::RectTransform>();
    display.transmissionUpgradeButtonData = &f.Label(badge, "MainMenu/TransmissionStep");

    // Wired like the transmission button above, but without a step badge.
    out.passengerUpgrade = &f.MakeButton(*content, "MainMenu/PassengerUpgrade", "Capacity", {});
    display.passengerUpgrade = out.passengerUpgrade;
    engine::GameObject& passenger = out.passengerUpgrade->gameObject();
    display.passengerUpgradePrice = &f.Label(passenger, "MainMenu/PassengerUpgradePrice");
    engine::Image& passengerCoin = f.Picture(passenger, "MainMenu/PassengerCoin");
    passengerCoin.sprite = "coin";
    display.passengerCoins = &passengerCoin.gameObject();
}

// Hands its widgets to three receivers: the display manager gets speed, distance and rating,
// GameStateManager gets the countdown, and RunScreens carries the gear, top speed and gauge parts
// for the caller to pass on.
void BuildGamePlay(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display, GameStateManager& game) {
    engine::GameObject* content = nullptr;
    out.gamePlay = &f.Root<ScreenGameplay>("GamePlay", 0, content);
    display.speed = &f.Label(*content, "GamePlay/Speed", "0 MPH");
    display.gamePlayDist = &f.Label(*content, "GamePlay/Distance", "0");
    out.gearText = &f.Label(*content, "GamePlay/Gear");
    // Each of these animators sits on the object it animates, so the gear text, top speed text,
    // gauge, star and rating can be triggered independently.
    out.gearChangeAnim = &out.gearText->gameObject().AddComponent<engine::Animator>();
    game.countDownText = &f.Label(*content, "GamePlay/CountDown");
    out.topSpeedText = &f.Label(*content, "GamePlay/TopSpeed");
    out.maxSpeedReached = &out.topSpeedText->gameObject().AddComponent<engine::Animator>();

    // The RPM gauge: a dial, the band whose fill runs along its arc, the needle.
    engine::Image& gauge = f.Picture(*content, "GamePlay/Gauge");
    gauge.sprite = "gauge";
    gauge.color = {0.12f, 0.14f, 0.22f, 0.92f};
    out.rpmMeterAnim = &gauge.gameObject().AddComponent<engine::Animator>();
    // RPMMeter lives on the dial object, while the band and needle it drives are children of the
    // dial; both pointers are filled in below.
    out.rpmMeter = &gauge.gameObject().AddComponent<RPMMeter>();
    engine::Image& band = f.Picture(gauge.gameObject(), "GamePlay/GaugeBand");
    band.sprite = "ring";
    band.color = {0.2f, 0.6f, 1.0f, 1};
    band.fillMethod = engine::FillMethod::Radial360;
    // A small starting slice: 0.03 of a full radial fill is 0.03 x 360 = 10.8 degrees.
    band.fillAmount = 0.03f;
    out.rpmMeter->blueLine = &band;
    engine::Image& needle = f.Picture(gauge.gameObject(), "GamePlay/Needle");
    needle.sprite = "needle";
    needle.color = {1.0f, 0.25f, 0.2f, 1};
    out.rpmMeter->RPMIndicator = &needle.gameObject();
    engine::Image& lastGear = f.Picture(*content, "GamePlay/LastGear");
    lastGear.sprite = "star";
    // Alpha 0 makes the star start out invisible although its object is active, so its animator
    // can be triggered without activating anything first.
    lastGear.color = {1.0f, 0.85f, 0.2f, 0};
    out.lastGearImage = &lastGear.gameObject().AddComponent<engine::Animator>();

    // No sprite is set here: the names of the rating pictures reach the display manager
    // separately, as `messages` in BuildRunScreens.
    engine::Image& rating = f.Picture(*content, "GamePlay/Rating");
    display.messageForClickEvent = &rating;
    display.messageAnimate = &rating.gameObject().AddComponent<engine::Animator>();
}

// The starting texts and visibility must agree with ScreenGameOver::isFailLastTime, which starts
// false. GameOverWhichScreeen returns early when the layout already matches that flag, so a
// failure layout built here would stay on screen after a first completed run.
void BuildGameOver(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display) {
    engine::GameObject* content = nullptr;
    ScreenGameOver& screen = f.Root<ScreenGameOver>("GameOver", 0, content);
    out.gameOver = &screen;
    screen.thisScreenAnim = &screen.gameObject().AddComponent<engine::Animator>();
    // Built as the completion layout.
    screen.gameOverTextField = &f.Label(*content, "GameOver/Title", "Run Complete");
    engine::Button& noThanks = f.MakeButton(*content, "GameOver/NoThanks", "No   Thanks", [&screen] { screen.NoThanks(); });
    // Finds the text on the "Label" child that MakeButton added; the screen later switches it
    // between "No   Thanks" and "Home".
    screen.noThanksBtnField = noThanks.gameObject().GetComponentInChildren<engine::Text>();
    screen.doubleCoinButton = &f.MakeButton(*content, "GameOver/DoubleIt", "Double  It", [&screen] { screen.DoubleIt(); });
    f.MakeButton(*content, "GameOver/Home", "Home", [&screen] { screen.Home(); });
    f.MakeButton(*content, "GameOver/Retry", "Retry", [&screen] { screen.Retry(); });
    f.MakeButton(*content, "GameOver/Share", "Share", [&screen] { screen.Share(); });
    out.coinGameOverText = &f.Label(*content, "GameOver/Reward");
    out.doubleAmountCoin = &f.Label(*content, "GameOver/DoubleReward");
    display.gameOverDistanceText = &f.Label(*content, "GameOver/Distance");
    display.gameOverHighScoreText = &f.Label(*content, "GameOver/HighScore");
    engine::GameObject& failImage = f.Picture(*content, "GameOver/FailImage").gameObject();
    failImage.SetActive(false);
    screen.levelFailImg = &failImage;
    // Must come after the button and both reward labels exist, since it dereferences their
    // pointers. SetGameOverScreen shows this group exactly when the failure picture is hidden, so
    // a failed run offers neither a reward nor doubling.
    screen.levelCompleteObjects = {&screen.doubleCoinButton->gameObject(), &out.coinGameOverText->gameObject(),
                                   &out.doubleAmountCoin->gameObject()};
}

// Sorting order 10 puts the popup above the screens at 0 and the HUD at 5, yet below the fade at
// 100. A new canvas has to fit into this ladder.
void BuildRevive(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display, GameStateManager& game) {
    engine::GameObject* content = nullptr;
    PopUpRevive& popup = f.Root<PopUpRevive>("PopUpRevive", 10, content);
    out.popUpRevive = &popup;
    // Only the Canvas component is disabled; the object itself stays active. The unchecked
    // dereference relies on the root having been given a Canvas.
    popup.gameObject().GetComponent<engine::Canvas>()->SetEnabled(false);  // popups start closed
    game.reviveScreen = &popup;
    f.MakeButton(*content, "PopUpRevive/WatchVideo", "Revive", [&popup] { popup.WatchVideoAd(); });
    f.MakeButton(*content, "PopUpRevive/Close", "No   Thanks", [&popup] { popup.CloseButton(); });
    display.reviveDistanceText = &f.Label(*content, "PopUpRevive/Distance");
    display.reviveHighScoreText = &f.Label(*content, "PopUpRevive/HighScore");
    engine::Image& fill = f.Picture(*content, "PopUpRevive/Fill");
    fill.fillMethod = engine::FillMethod::Radial360;
    // Starts empty; GameStateManager receives the image and with it control of the fill.
    fill.fillAmount = 0;
    game.reviveFillImage = &fill;
}

// Built without a screen component, so it has no transitions, backdrop or Content object, and its
// labels hang directly on the canvas. It is also missing from the ViewController list below, which
// keeps it out of screen switching.
void BuildHud(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display) {
    engine::GameObject& hud = f.scene().CreateObject("HUD");
    hud.AddComponent<engine::Canvas>().sortingOrder = 5;
    out.coinText = &f.Label(hud, "HUD/Coins", "0");
    out.rateText = &f.Label(hud, "HUD/Rate");
    out.levelText = &f.Label(hud, "HUD/Level");
    out.levelPassengersText = &f.Label(hud, "HUD/LevelPassengers");
    out.coinPassengerAnim = &hud.AddComponent<engine::Animator>();
    // Both holders share this one animator, so triggers from either act on the same HUD object.
    display.coinPassengerAnim = out.coinPassengerAnim;
}

// The alpha of `color` is ignored: the default {0, 0, 0, 1} becomes {0, 0, 0, 0}, so the scene
// starts uncovered and the data sets only the tint.
engine::Image& BuildFade(engine::Scene& scene, engine::Color color) {
    engine::GameObject& fade = scene.CreateObject("Fade");
    fade.AddComponent<engine::Canvas>().sortingOrder = 100;
    fade.AddComponent<engine::RectTransform>().sizeDelta = ScreenFactory::kReferenceCanvas;
    auto& image = fade.AddComponent<engine::Image>();
    image.color = {color.r, color.g, color.b, 0};
    return image;
}

}  // namespace

RunScreens BuildRunScreens(engine::Scene& scene, const UIData& ui, const TransitionLibrary& transitions,
                           const ElementRegistry& registry) {
    // Awake runs only once every reference below is set.
    engine::Scene::BuildScope scope(scene);
    // The factory is a local and is gone after the return. Handlers passed to it may capture the
    // screens, as they do, but must not capture the factory.
    ScreenFactory f(scene, ui, transitions, registry);
    RunScreens out;

    // Its own object: deactivating it must never stop anyone's tasks.
    out.eventSystem = &scene.CreateObject("EventSystem");
    scene.SetEventSystem(out.eventSystem);

    // The three flow components share one object, separate from the screens, so a screen that
    // stops its own tasks leaves theirs running.
    engine::GameObject& flow = scene.CreateObject("RunFlow");
    out.uiUpdatingManager = &flow.AddComponent<UIUpdatingManager>();
    out.gameStateManager = &flow.AddComponent<GameStateManager>();
    out.viewController = &flow.AddComponent<ViewController>();
    UIUpdatingManager& display = *out.uiUpdatingManager;
    GameStateManager& game = *out.gameStateManager;
    display.messages = ui.ratingPictures;
    game.eventSystem = out.eventSystem;

    BuildMainMenu(f, out, display);
    BuildGamePlay(f, out, display, game);
    BuildGameOver(f, out, display);
    BuildRevive(f, out, display, game);
    BuildHud(f, out, display);
    // Can only be set after BuildGameOver has filled in out.gameOver; before that the pointer
    // would be null.
    game.gameOverScreen = out.gameOver;
    game.blackImg = &BuildFade(scene, ui.fadeColor);

    // Lists just the full screens. The revive popup is left out because it opens over a screen
    // instead of replacing one, and GameStateManager reaches it through reviveScreen.
    out.viewController->screens = {{out.mainMenu, ScreenEnum::MainMenu},
                                   {out.gamePlay, ScreenEnum::GamePlay},
                                   {out.gameOver, ScreenEnum::GameOver}};
    return out;
}

}  // namespace brellow
