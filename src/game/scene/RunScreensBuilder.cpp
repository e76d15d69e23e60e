/*
 * Assembles the run's user interface: main menu, gameplay, game-over and revive screens, the HUD
 * and a full-screen fade. BuildRunScreens opens a build scope, creates the managers first, then
 * passes one ScreenFactory through a builder per screen. The factory turns a layout path into a
 * placed object; the builders add looks and click handlers and write the resulting pointers both
 * into RunScreens and into the managers that use them. Those pointers refer to objects living in
 * the scene. Canvas sorting orders stack the layers: screens 0, HUD 5, revive popup 10, fade 100.
 */
#include "game/scene/RunScreensBuilder.h"

#include "game/driving/RPMMeter.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/ViewController.h"
#include "game/presentation/ShiftCue.h"
#include "game/scene/AnimationData.h"
#include "game/scene/GaugeDial.h"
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

using namespace palette;

// Labels are white; the renderer outlines them dark, so they read on sky and panels alike.
constexpr engine::Color kLabelColor = kWhite;

}  // namespace

namespace {

/// A rectangle over the whole of its parent, whatever the canvas's shape.
engine::RectTransform& Stretch(engine::GameObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // With the anchors in opposite corners, sizeDelta is what gets added to the parent's size, so
    // zero is an exact fit. Overscan relies on this when it enlarges a backdrop.
    rect.sizeDelta = {};
    return rect;
}

}  // namespace

// Creation order is part of the contract: the backdrop is child 0 and the content child 1, and
// BuildGameOver and BuildRevive fetch the backdrop by index. The backdrop gets no image here, so a
// screen that wants dimming adds one itself. `content` is an output, overwritten with the object
// that elements hang from.
engine::GameObject& ScreenFactory::RootObject(std::string_view name, int sortingOrder, engine::GameObject*& content) {
    engine::GameObject& root = scene_.CreateObject(std::string(name));
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    Stretch(scene_.CreateObject("Backdrop", &root));
    content = &scene_.CreateObject("Content", &root);
    Stretch(*content);
    return root;
}

engine::GameObject& ScreenFactory::AnchorBox(engine::GameObject& parent, engine::Vec2 anchor) {
    // A centred element needs no box, because positions are measured from the parent's centre
    // anyway. The exact float comparison works since 0.5 has an exact binary form.
    if (anchor.x == 0.5f && anchor.y == 0.5f) return parent;
    // One reference-sized box per anchor, pinned to that point of the parent:
    // its elements keep their reference positions and move with the edge.
    const std::string name = "Anchor" + std::to_string(static_cast<int>(anchor.x * 2)) + std::to_string(static_cast<int>(anchor.y * 2));
    // Elements of one parent that share an anchor share a box, found again by name. The name holds
    // twice the anchor, cut to whole numbers: (0.5, 1) gives "Anchor12" and (0, 1) gives
    // "Anchor02". Distinct names therefore need anchors in steps of one half.
    for (engine::GameObject* child : parent.children()) {
        if (child->name() == name) return *child;
    }
    engine::GameObject& box = scene_.CreateObject(name, &parent);
    auto& rect = box.AddComponent<engine::RectTransform>();
    // Pivot and anchor being equal puts the box's own corner or edge on the matching one of the
    // parent. On a parent of exactly the reference size the box coincides with it; on a wider one,
    // a box at anchor (1, 1) moves out with the right edge.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.sizeDelta = kReferenceCanvas;
    return box;
}

void ScreenFactory::AssignTransitions(BaseUI& screen, std::string_view name) const {
    const ScreenTransitions slots = transitions_.For(name);
    screen.showAnimation = slots.show;
    screen.hideAnimation = slots.hide;
}

// The object is named by what follows the first slash, so "MainMenu/Play" becomes "Play". Without
// a slash, find returns npos, npos + 1 wraps to 0 and the whole path is the name. The layout and
// the registry still use the full path.
engine::GameObject& ScreenFactory::Element(engine::GameObject& parent, std::string_view path) {
    const std::string_view name = path.substr(path.find('/') + 1);
    const ElementLayout& layout = ui_.Layout(path);
    engine::GameObject& object = scene_.CreateObject(std::string(name), &AnchorBox(parent, layout.anchor));
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = layout.position;
    rect.sizeDelta = layout.size;
    // Called once the rectangle is set but before the caller adds an image, text or button, so a
    // registry callback can read the placement but not those components.
    registry_(std::string(path), object);
    return object;
}

engine::Text& ScreenFactory::Label(engine::GameObject& parent, std::string_view path, std::string_view text) {
    engine::GameObject& object = Element(parent, path);
    return AddText(object, path, text);
}

// The label goes on a child object, where RaiseLabel and BuildGameOver later find it with
// GetComponentInChildren. `onClick` may be empty: the held passenger button and the two upgrade
// buttons are made that way.
engine::Button& ScreenFactory::MakeButton(engine::GameObject& parent, std::string_view path, std::string_view label,
                                          std::function<void()> onClick, engine::Color color) {
    engine::GameObject& object = Element(parent, path);
    auto& image = object.AddComponent<engine::Image>();
    image.cornerRadius = kButtonCorner;
    image.color = color;
    auto& button = object.AddComponent<engine::Button>();
    button.onClick = std::move(onClick);
    AddLabelChild(object, path, label);
    return button;
}

// Built like MakeButton, with the same corner and label child, but the callback receives the
// toggle's new value.
engine::Toggle& ScreenFactory::MakeToggle(engine::GameObject& parent, std::string_view path, std::string_view label,
                                          std::function<void(bool)> onValueChanged, engine::Color color) {
    engine::GameObject& object = Element(parent, path);
    auto& image = object.AddComponent<engine::Image>();
    image.cornerRadius = kButtonCorner;
    image.color = color;
    auto& toggle = object.AddComponent<engine::Toggle>();
    toggle.onValueChanged = std::move(onValueChanged);
    AddLabelChild(object, path, label);
    return toggle;
}

engine::Image& ScreenFactory::Picture(engine::GameObject& parent, std::string_view path) {
    return Element(parent, path).AddComponent<engine::Image>();
}

// The animator is added even without an animation library; it then gets a null animation, and the
// references handed to the screens stay valid.
engine::Animator& ScreenFactory::Animate(engine::GameObject& object, std::string_view animator) {
    return object.AddComponent<engine::Animator>(animations_ ? animations_->For(animator) : nullptr);
}

// Unlike Picture, this does not go through Element, so a decoration is not reported to the
// registry. Use Picture for an image whose path has to be registered.
engine::Image& ScreenFactory::Decor(engine::GameObject& parent, std::string_view path, std::string_view sprite,
                                    engine::Color color, float cornerRadius) {
    return DecorAt(parent, std::string(path.substr(path.find('/') + 1)), ui_.Layout(path), sprite, color, cornerRadius);
}

// Name and layout are separate so that an object can borrow another element's place: the step
// badge uses the step number's layout, and the revive ring's track uses that of its fill.
engine::Image& ScreenFactory::DecorAt(engine::GameObject& parent, std::string name, const ElementLayout& layout,
                                      std::string_view sprite, engine::Color color, float cornerRadius) {
    engine::GameObject& object = scene_.CreateObject(std::move(name), &AnchorBox(parent, layout.anchor));
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = layout.position;
    rect.sizeDelta = layout.size;
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

// The text counterpart of Decor: placed from the layout but not registered. Label is the
// registered one, and it starts in kLabelColor.
engine::Text& ScreenFactory::Caption(engine::GameObject& parent, std::string_view path, std::string_view text,
                                     engine::Color color) {
    const ElementLayout& layout = ui_.Layout(path);
    engine::GameObject& object = scene_.CreateObject(std::string(path.substr(path.find('/') + 1)), &AnchorBox(parent, layout.anchor));
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = layout.position;
    rect.sizeDelta = layout.size;
    auto& label = object.AddComponent<engine::Text>();
    label.fontSize = layout.fontSize;
    label.color = color;
    label.SetText(text);
    return label;
}

engine::Text& ScreenFactory::AddText(engine::GameObject& object, std::string_view path, std::string_view text) {
    auto& label = object.AddComponent<engine::Text>();
    label.fontSize = ui_.Layout(path).fontSize;
    label.color = kLabelColor;
    label.SetText(text);
    return label;
}

void ScreenFactory::AddLabelChild(engine::GameObject& object, std::string_view path, std::string_view label) {
    engine::GameObject& labelObject = scene_.CreateObject("Label", &object);
    // The child takes the size of the element it labels, read from the same path, so the text is
    // laid out over the whole button. The font size comes from that entry too.
    labelObject.AddComponent<engine::RectTransform>().sizeDelta = ui_.Layout(path).size;
    AddText(labelObject, path, label);
}

namespace {

/// A backdrop bigger than the screen (it stretches over the canvas and a reference canvas
/// more each way), so it still covers it while its screen's tween scales it down.
engine::GameObject& Overscan(engine::GameObject& backdrop) {
    // Needs a rectangle made by Stretch, where this size is added to the parent's. On a canvas of
    // the reference size the backdrop becomes 1 + 2 = 3 canvases wide, so it still fills the
    // screen when scaled down to a third.
    backdrop.GetComponent<engine::RectTransform>()->sizeDelta = ScreenFactory::kReferenceCanvas * 2.0f;
    return backdrop;
}

/// Lifts a button's label so a price can sit under it.
void RaiseLabel(engine::Button& button, float by) {
    // A button without a text is left as it is. Only y changes, so the label keeps its horizontal
    // position.
    if (auto* label = button.gameObject().GetComponentInChildren<engine::Text>()) {
        label->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.y = by;
    }
}

// Turns a plain button into an upgrade button with a price and a coin under its label. Both are
// children of the button, so they move with it, and they come back through the two reference
// parameters.
void BuildUpgrade(ScreenFactory& f, engine::Button& button, std::string_view pricePath, std::string_view coinPath,
                  engine::Text*& price, engine::GameObject*& coins) {
    // Done first, while the button's own label is the one text below it, so the search cannot pick
    // up the price added next.
    RaiseLabel(button, 28);
    engine::GameObject& object = button.gameObject();
    price = &f.Label(object, pricePath);
    engine::Image& coin = f.Picture(object, coinPath);
    coin.sprite = "coin";
    coin.color = kYellow;
    coins = &coin.gameObject();
}

void BuildMainMenu(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display) {
    engine::GameObject* content = nullptr;
    ScreenMainMenu& menu = f.Root<ScreenMainMenu>("MainMenu", 0, content);
    out.mainMenu = &menu;
    menu.thisScreenAnim = &f.Animate(menu.gameObject(), "MainMenu");
    engine::Text& title = f.Label(*content, "MainMenu/Title", "BRELLOW");
    title.color = kYellow;
    menu.titleAnim = &f.Animate(title.gameObject(), "MainMenu/Title");
    // `menu` is itself a reference, so [&menu] refers to the component in the scene and not to a
    // local. The handler therefore stays usable after this function returns, for as long as the
    // component lives. The handlers on the other screens work the same way.
    f.MakeButton(*content, "MainMenu/Play", "PLAY", [&menu] { menu.PlayButton(); }, kGreen);
    out.settingsButton = &f.MakeButton(*content, "MainMenu/Settings", "Settings", [&menu] { menu.Setting(); }, kBlue);
    menu.settingButton = &out.settingsButton->gameObject();
    f.MakeButton(*content, "MainMenu/BusShop", "Bus  Shop", [&menu] { menu.BusShop(); }, kPurple);
    f.MakeButton(*content, "MainMenu/DailyReward", "Daily", [&menu] { menu.DailyReward(); }, kPink);
    f.MakeButton(*content, "MainMenu/RateUs", "Rate  Us", [&menu] { menu.RateUs(); }, kTeal);
    f.MakeButton(*content, "MainMenu/Leaderboard", "Top", [&menu] { menu.LeaderBoard(); }, kBlue);
    display.passengerReachText = &f.Label(*content, "MainMenu/PassengerReached");

    // Held, not clicked: ButtonHeldDetectiopn binds the press and release.
    engine::Button& add = f.MakeButton(*content, "MainMenu/AddPassenger", "Add  Passenger", {});
    out.addPassenger = &add.gameObject().AddComponent<ButtonHeldDetectiopn>();
    engine::GameObject& held = f.scene().CreateObject("Held", &add.gameObject());
    // The shade copies the button's size and corner radius so that it covers the button exactly.
    // It starts inactive and is handed to the hold detector as its blackImg.
    held.AddComponent<engine::RectTransform>().sizeDelta = f.ui().Layout("MainMenu/AddPassenger").size;
    auto& shade = held.AddComponent<engine::Image>();
    shade.color = {0, 0, 0, 0.3f};
    shade.cornerRadius = kButtonCorner;
    held.SetActive(false);
    out.addPassenger->blackImg = &held;
    out.inBusText = &f.Label(*content, "MainMenu/InBus");
    out.passengerPriceText = &f.Label(*content, "MainMenu/PassengerPrice");
    f.Decor(*content, "MainMenu/PassengerPriceCoin", "coin", kYellow);

    // The click handler is left empty here. The button is reachable through both `out` and
    // `display`, and the two point at the same object.
    out.transmissionUpgrade = &f.MakeButton(*content, "MainMenu/TransmissionUpgrade", "Transmission", {}, kPurple);
    display.transmissionUpgrade = out.transmissionUpgrade;
    BuildUpgrade(f, *out.transmissionUpgrade, "MainMenu/TransmissionPrice", "MainMenu/TransmissionCoin",
                 display.transmissionUpgradePrice, display.transmissionCoins);
    // The step number sits on a badge: its parent object is what shows and hides.
    engine::Image& badge =
        f.DecorAt(out.transmissionUpgrade->gameObject(), "StepBadge", f.ui().Layout("MainMenu/TransmissionStep"), "circle", kRed);
    display.transmissionUpgradeButtonData = &f.Label(badge.gameObject(), "MainMenu/TransmissionStep");
    // The badge already stands where the step's layout says, and Label applied the same position
    // again inside it. At a layout position of (40, 20) the number would sit that far off the
    // badge's centre, so the second offset is cleared. This centres it as long as the layout's
    // anchor is centred; another anchor would put it in an anchor box.
    display.transmissionUpgradeButtonData->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {};

    out.passengerUpgrade = &f.MakeButton(*content, "MainMenu/PassengerUpgrade", "Capacity", {}, kBlue);
    display.passengerUpgrade = out.passengerUpgrade;
    BuildUpgrade(f, *out.passengerUpgrade, "MainMenu/PassengerUpgradePrice", "MainMenu/PassengerCoin",
                 display.passengerUpgradePrice, display.passengerCoins);
}

// Wires the gameplay screen to three owners of references: `display` gets the texts and the rating
// picture, `game` the countdown, and `out` the gauge, gear, top speed, last gear and shift cue.
void BuildGamePlay(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display, GameStateManager& game) {
    engine::GameObject* content = nullptr;
    out.gamePlay = &f.Root<ScreenGameplay>("GamePlay", 0, content);
    display.speed = &f.Label(*content, "GamePlay/Speed", "0 MPH");
    display.gamePlayDist = &f.Label(*content, "GamePlay/Distance", "0");
    out.gearText = &f.Label(*content, "GamePlay/Gear");
    f.Caption(*content, "GamePlay/GearCaption", "GEAR", kYellow);
    out.gearChangeAnim = &f.Animate(out.gearText->gameObject(), "GamePlay/Gear");
    game.countDownText = &f.Label(*content, "GamePlay/CountDown");
    game.countDownText->color = kYellow;
    // Hidden until its tween shows it: the last top speed must not linger into the next run.
    out.topSpeedText = &f.Label(*content, "GamePlay/TopSpeed");
    out.topSpeedText->color = WithAlpha(kYellow, 0);
    out.maxSpeedReached = &f.Animate(out.topSpeedText->gameObject(), "GamePlay/TopSpeed");

    // The RPM gauge: a dial with the rating's zones, the band whose fill runs along them, the needle.
    engine::Image& gauge = f.Picture(*content, "GamePlay/Gauge");
    out.rpmMeterAnim = &f.Animate(gauge.gameObject(), "GamePlay/Gauge");
    out.rpmMeter = &gauge.gameObject().AddComponent<RPMMeter>();
    // BuildGaugeDial builds the dial on the gauge picture from the gauge settings in the UI data
    // and returns the two moving parts, which the RPM meter needs before it can drive them.
    const GaugeDial dial = BuildGaugeDial(f, gauge, f.ui().gauge);
    out.rpmMeter->blueLine = dial.band;
    out.rpmMeter->RPMIndicator = dial.needle;
    f.Decor(gauge.gameObject(), "GamePlay/Hub", "circle", kWhite);
    engine::Image& lastGear = f.Picture(*content, "GamePlay/LastGear");
    lastGear.sprite = "word:LAST  GEAR!";
    // Hidden through alpha and not by deactivating the object, because the animator that reveals
    // it sits on the same object.
    lastGear.color = WithAlpha(kOrange, 0);
    out.lastGearImage = &f.Animate(lastGear.gameObject(), "GamePlay/LastGear");

    // The rating word of each tap: hidden at rest, shown by its tween.
    engine::Image& rating = f.Picture(*content, "GamePlay/Rating");
    // No sprite is set here: the pictures reach `display` as `messages` in BuildRunScreens, and
    // their looks and the resting size are passed on just below.
    rating.color = WithAlpha(kYellow, 0);
    display.messageForClickEvent = &rating;
    display.messageAnimate = &f.Animate(rating.gameObject(), "GamePlay/Rating");
    display.ratingLooks = f.ui().ratingLooks;
    display.messageSize = f.ui().Layout("GamePlay/Rating").size;

    // The first-run lesson: "TAP!" and an arrow over the gauge while a shift window is open.
    engine::Image& cueWord = f.Picture(*content, "GamePlay/ShiftCue");
    cueWord.sprite = "word:TAP!";
    cueWord.color = WithAlpha(kWhite, 0);
    // An image with zero alpha can still catch pointer hits, so the cue is taken out of hit
    // testing to keep taps from landing on it.
    cueWord.raycastTarget = false;
    engine::Image& cueArrow = f.Decor(*content, "GamePlay/ShiftCueArrow", "arrow", WithAlpha(kWhite, 0));
    cueArrow.gameObject().transform().SetLocalEulerAngles({0, 0, 180});  // the sprite points up
    cueArrow.raycastTarget = false;
    // The cue component sits on the content object, apart from the word and the arrow, since it
    // controls both.
    out.shiftCue = &content->AddComponent<ShiftCue>();
    out.shiftCue->word = &cueWord;
    out.shiftCue->arrow = &cueArrow;
    out.shiftCue->goodShiftsToLearn = f.ui().goodShiftsToLearn;
    display.shiftCue = out.shiftCue;
}

void BuildGameOver(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display) {
    engine::GameObject* content = nullptr;
    ScreenGameOver& screen = f.Root<ScreenGameOver>("GameOver", 0, content);
    out.gameOver = &screen;
    // Child 0 is the backdrop from RootObject. It is dimmed at 0.4 alpha here, while the revive
    // popup uses kDim as it is.
    Overscan(*screen.gameObject().children()[0]).AddComponent<engine::Image>().color = WithAlpha(kDim, 0.4f);
    screen.thisScreenAnim = &f.Animate(screen.gameObject(), "GameOver");
    f.Decor(*content, "GameOver/Panel", "", kPanel, kPanelCorner);
    // Built as the completion layout.
    screen.gameOverTextField = &f.Label(*content, "GameOver/Title", "Run Complete");
    screen.gameOverTextField->color = kYellow;
    engine::Button& noThanks =
        f.MakeButton(*content, "GameOver/NoThanks", "No   Thanks", [&screen] { screen.NoThanks(); }, kPink);
    // MakeButton returns the button, so its label has to be looked up among the children for the
    // screen to be able to change the wording.
    screen.noThanksBtnField = noThanks.gameObject().GetComponentInChildren<engine::Text>();
    screen.doubleCoinButton = &f.MakeButton(*content, "GameOver/DoubleIt", "Double  It", [&screen] { screen.DoubleIt(); }, kGreen);
    f.MakeButton(*content, "GameOver/Home", "Home", [&screen] { screen.Home(); }, kBlue);
    f.MakeButton(*content, "GameOver/Retry", "Retry", [&screen] { screen.Retry(); }, kOrange);
    f.MakeButton(*content, "GameOver/Share", "Share", [&screen] { screen.Share(); }, kPurple);
    out.coinGameOverText = &f.Label(*content, "GameOver/Reward");
    out.coinGameOverText->color = kYellow;
    f.Decor(*content, "GameOver/RewardCoin", "coin", kYellow);
    out.doubleAmountCoin = &f.Label(*content, "GameOver/DoubleReward");
    f.Decor(*content, "GameOver/DoubleRewardCoin", "coin", kYellow);
    display.gameOverDistanceText = &f.Label(*content, "GameOver/Distance");
    display.gameOverHighScoreText = &f.Label(*content, "GameOver/HighScore");
    f.Caption(*content, "GameOver/DistanceCaption", "DISTANCE", kYellow);
    f.Caption(*content, "GameOver/BestCaption", "BEST", kYellow);
    engine::Image& fail = f.Picture(*content, "GameOver/FailImage");
    fail.sprite = "word:STALLED!";
    fail.color = kRed;
    // Matches the completion layout the screen starts in: the failure picture is off while the
    // objects listed in levelCompleteObjects are on. Something added for one outcome alone belongs
    // in the matching field.
    fail.gameObject().SetActive(false);
    screen.levelFailImg = &fail.gameObject();
    screen.levelCompleteObjects = {&screen.doubleCoinButton->gameObject(), &out.coinGameOverText->gameObject(),
                                   &out.doubleAmountCoin->gameObject()};
}

void BuildRevive(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display, GameStateManager& game) {
    engine::GameObject* content = nullptr;
    PopUpRevive& popup = f.Root<PopUpRevive>("PopUpRevive", 10, content);
    out.popUpRevive = &popup;
    // Closed means that the canvas is disabled; the object itself stays active, so its components
    // remain in play.
    popup.gameObject().GetComponent<engine::Canvas>()->SetEnabled(false);  // popups start closed
    Overscan(*popup.gameObject().children()[0]).AddComponent<engine::Image>().color = kDim;
    f.Decor(*content, "PopUpRevive/Panel", "", kPanel, kPanelCorner);
    f.Caption(*content, "PopUpRevive/Question", "CONTINUE?", kYellow);
    // `game` receives both this popup and, below, the ring it fills, so the two have to come from
    // the same build.
    game.reviveScreen = &popup;
    f.MakeButton(*content, "PopUpRevive/WatchVideo", "Revive", [&popup] { popup.WatchVideoAd(); }, kGreen);
    f.MakeButton(*content, "PopUpRevive/Close", "No   Thanks", [&popup] { popup.CloseButton(); }, kPink);
    display.reviveDistanceText = &f.Label(*content, "PopUpRevive/Distance");
    display.reviveHighScoreText = &f.Label(*content, "PopUpRevive/HighScore");
    // Uses the fill's own layout so that the dark ring lies exactly behind the yellow one, and is
    // created first.
    f.DecorAt(*content, "Track", f.ui().Layout("PopUpRevive/Fill"), "ring", kPanelInset);
    engine::Image& fill = f.Picture(*content, "PopUpRevive/Fill");
    fill.sprite = "ring";
    fill.color = kYellow;
    fill.fillMethod = engine::FillMethod::Radial360;
    // Starts as an empty ring; with a radial fill, 0.25 would show a quarter of the circle and 1
    // the whole.
    fill.fillAmount = 0;
    game.reviveFillImage = &fill;
}

// The HUD is a bare canvas and not a screen made through Root: it has no backdrop, content object
// or show and hide transitions. Order 5 keeps it above the screens at 0 and below the revive popup
// at 10.
void BuildHud(ScreenFactory& f, RunScreens& out, UIUpdatingManager& display) {
    engine::GameObject& hud = f.scene().CreateObject("HUD");
    hud.AddComponent<engine::Canvas>().sortingOrder = 5;
    // A reference canvas hung from the top edge, pivoting there: the HUD's pulses grow from the top of the screen.
    engine::GameObject& bar = f.scene().CreateObject("TopBar", &hud);
    // As wide as the canvas and a reference canvas tall, hung from the top edge: its
    // elements anchor to its corners.
    auto& barRect = bar.AddComponent<engine::RectTransform>();
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.pivot = {0.5f, 1};
    // The anchors span the canvas horizontally, so 0 adds nothing to its width. Vertically they
    // coincide at the top, so sizeDelta.y is the full height.
    barRect.sizeDelta = {0, ScreenFactory::kReferenceCanvas.y};

    // A pill: its corners are half its height.
    f.Decor(bar, "HUD/CoinsPill", "", kShade, f.ui().Layout("HUD/CoinsPill").size.y * 0.5f);
    f.Decor(bar, "HUD/CoinIcon", "coin", kYellow);
    out.coinText = &f.Label(bar, "HUD/Coins", "0");
    // Left alignment fixes the start of the number, so extra digits extend it to the right and not
    // back over what stands before it.
    out.coinText->alignment = engine::TextAlignment::Left;
    out.rateText = &f.Label(bar, "HUD/Rate");
    out.rateText->alignment = engine::TextAlignment::Left;
    out.rateText->color = kYellow;

    f.Decor(bar, "HUD/LevelBadge", "circle", kPurple);
    out.levelText = &f.Label(bar, "HUD/Level");
    out.levelPassengersText = &f.Label(bar, "HUD/LevelPassengers");
    // Set on the bar and not on a single label, so the animation moves the whole HUD together.
    // `out` and `display` share this one animator.
    out.coinPassengerAnim = &f.Animate(bar, "HUD");
    display.coinPassengerAnim = out.coinPassengerAnim;
}

engine::Image& BuildFade(engine::Scene& scene, engine::Color color) {
    engine::GameObject& fade = scene.CreateObject("Fade");
    fade.AddComponent<engine::Canvas>().sortingOrder = 100;
    fade.AddComponent<engine::RectTransform>().sizeDelta = ScreenFactory::kReferenceCanvas;
    auto& image = fade.AddComponent<engine::Image>();
    // Takes the hue from the configured colour and drops its alpha, so the fade starts clear
    // whatever the data holds.
    image.color = {color.r, color.g, color.b, 0};
    image.raycastTarget = false;  // over every screen, even when clear
    return image;
}

}  // namespace

RunScreens BuildRunScreens(engine::Scene& scene, const UIData& ui, const TransitionLibrary& transitions,
                           const ElementRegistry& registry, const AnimationLibrary* animations) {
    // Awake runs only once every reference below is set.
    engine::Scene::BuildScope scope(scene);
    // The factory lives only for this call. Click handlers may capture screen components, as they
    // do above, but not `f`.
    ScreenFactory f(scene, ui, transitions, registry, animations);
    RunScreens out;

    // Its own object: deactivating it must never stop anyone's tasks.
    out.eventSystem = &scene.CreateObject("EventSystem");
    scene.SetEventSystem(out.eventSystem);

    engine::GameObject& flow = scene.CreateObject("RunFlow");
    // The managers come before the screens because the builders write straight into their fields
    // through `display` and `game`.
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
    // Has to follow BuildGameOver, which sets out.gameOver; earlier it would store a null.
    game.gameOverScreen = out.gameOver;
    game.blackImg = &BuildFade(scene, ui.fadeColor);

    // Lists just the three full screens. The revive popup and the HUD are left out, so a new full
    // screen needs an entry here as well as a builder.
    out.viewController->screens = {{out.mainMenu, ScreenEnum::MainMenu},
                                   {out.gamePlay, ScreenEnum::GamePlay},
                                   {out.gameOver, ScreenEnum::GameOver}};
    // `scope` is the first local and so the last one destroyed, after the result has been formed
    // and the references above are in place.
    return out;
}

}  // namespace brellow
