/*
 * Builds the menu's popups in code, closed, and hands out pointers to them and to the parts that
 * others must fill. BuildMenuPopups makes the device object and then calls one builder per popup;
 * they share PopupRoot for backdrop and panel. ConnectMenuPopups is a second step that needs both
 * the popups and the run's screens. Positions and sizes come from the layout data under paths such
 * as "PopUpExit/Yes", and CheckMenuLayout tests at load time that the paths listed here are
 * present.
 */
#include "game/scene/MenuPopupsBuilder.h"

#include "game/flow/EscapeDetection.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/ProjectInitialize.h"
#include "game/screens/ScreenMainMenu.h"
#include "game/screens/popups/PopUpBusShop.h"
#include "game/screens/popups/PopUpDailyReward.h"
#include "game/screens/popups/PopUpExit.h"
#include "game/screens/popups/PopUpLevelUp.h"
#include "game/screens/popups/PopUpNotEnoughCoin.h"
#include "game/screens/popups/PopUpOfflineEarning.h"
#include "game/screens/popups/PopUpSetting.h"
#include "game/screens/popups/PopUpUpdate.h"
#include "game/ui/PopupQueue.h"
#include "game/ui/effects/RotateObject.h"

#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <cstdio>

namespace brellow {

namespace {

using namespace palette;

// Sets both the number of shop rows built and the number of numbered paths that the layout must
// contain.
constexpr int kShopEntries = 10;

/// "Bus01" ... "Bus10" style names: prefix and the 1-based number in two digits.
std::string Numbered(std::string_view prefix, int number) {
    // Two digits are a minimum, not a limit: 3 gives "03" and 10 gives "10". snprintf cuts off
    // what does not fit in the eight bytes, terminator included.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return std::string(prefix) + digits;
}

/// Root, closed, with a dimmed backdrop and a rounded panel inside the content.
template <typename P>
P& PopupRoot(ScreenFactory& f, std::string_view name, int sortingOrder, engine::GameObject*& content) {
    // Root also sets content, the object that the builders hang their elements on.
    P& popup = f.Root<P>(name, sortingOrder, content);
    // Closed means that the canvas is disabled; the popup's object itself is not deactivated.
    popup.gameObject().template GetComponent<engine::Canvas>()->SetEnabled(false);
    // Relies on Root having made the backdrop as the first child. BuildSetting takes the same
    // child for its panel.
    engine::GameObject& backdrop = *popup.gameObject().children()[0];
    backdrop.AddComponent<engine::Image>().color = kDim;
    auto& panel = f.Picture(*content, std::string(name) + "/Panel");
    panel.color = kPanel;
    panel.cornerRadius = kPanelCorner;
    // A darker inset frame gives the panel an edge against the dimmed game.
    const engine::Vec2 size = panel.gameObject().GetComponent<engine::RectTransform>()->sizeDelta;
    // Both sizes are derived from the panel's own, so a panel resized in the layout data gets a
    // fitting frame at the next build. The inset keeps the default position, while the face is
    // shifted by faceOffset.
    const PopupFrame& frame = f.ui().popupFrame;
    ElementLayout inset, face;
    inset.size = size - frame.insetMargin;
    face.position = frame.faceOffset;
    face.size = size - frame.faceMargin;
    // The corner radius shrinks with the layers: 14 less than the panel's for the inset and 20
    // less for the face.
    f.DecorAt(panel.gameObject(), "Inset", inset, "", kPanelInset, kPanelCorner - 14);
    f.DecorAt(panel.gameObject(), "Face", face, "", kPanel, kPanelCorner - 20);
    return popup;
}

/// A popup's title: large and yellow.
engine::Text& Title(ScreenFactory& f, engine::GameObject& content, std::string_view path, std::string_view text) {
    // The size and place come from the layout entry at path; the colour is the one thing set here.
    engine::Text& title = f.Label(content, path, text);
    title.color = kYellow;
    return title;
}

// Created straight in the scene and not through the factory, as it has no layout entry of its own.
// The offline earning, level up and update popups each get one.
engine::ParticleSystem& Burst(engine::Scene& scene, engine::GameObject& parent) {
    engine::GameObject& object = scene.CreateObject("Particles", &parent);
    object.AddComponent<engine::RectTransform>();
    return object.AddComponent<engine::ParticleSystem>("burst");
}

/// A full-size view object inside the content (not a contract path).
engine::GameObject& View(engine::Scene& scene, engine::GameObject& parent, std::string name) {
    engine::GameObject& view = scene.CreateObject(std::move(name), &parent);
    view.AddComponent<engine::RectTransform>().sizeDelta = ScreenFactory::kReferenceCanvas;
    return view;
}

void BuildOfflineEarning(ScreenFactory& f, MenuPopups& out) {
    engine::GameObject* content = nullptr;
    auto& popup = PopupRoot<PopUpOfflineEarning>(f, "PopUpOfflineEarning", 10, content);
    out.offlineEarning = &popup;
    // Made without a text, which has to be set before the popup is of use to the player.
    popup.rewardDataText = &f.Label(*content, "PopUpOfflineEarning/Text");
    // popup is a reference to the component, so capturing it by reference stays valid after this
    // function returns, for as long as the component lives. The callbacks in the other builders
    // rest on the same rule.
    f.MakeButton(*content, "PopUpOfflineEarning/Take", "Take", [&popup] { popup.GetReward(); });
    // This button is kept in the popup, unlike Take, so that the popup can reach it later.
    popup.doubleRewardButton = &f.MakeButton(*content, "PopUpOfflineEarning/TakeDouble", "Take  x2",
                                             [&popup] { popup.GetDoubleReward(); }, kGreen);
    popup.rewardPopUp = &Burst(f.scene(), *content);
}

void BuildDailyReward(ScreenFactory& f, MenuPopups& out) {
    engine::GameObject* content = nullptr;
    auto& popup = PopupRoot<PopUpDailyReward>(f, "PopUpDailyReward", 10, content);
    out.dailyReward = &popup;
    Title(f, *content, "PopUpDailyReward/Title", "Daily  Reward");
    // Timer and reward sit in two views inside one popup, so that either can be switched as a
    // whole. The title and the Close button hang on the content and stay whichever view is active.
    engine::GameObject& timerView = View(f.scene(), *content, "TimerView");
    out.dailyTimer = &f.Label(timerView, "PopUpDailyReward/Timer");
    engine::GameObject& rewardView = View(f.scene(), *content, "RewardView");
    out.dailyRewardImg = &f.Picture(rewardView, "PopUpDailyReward/Icon");
    out.dailyRewardImg->color = kYellow;
    out.dailyShortText = &f.Label(rewardView, "PopUpDailyReward/ShortText");
    out.dailyLongText = &f.Label(rewardView, "PopUpDailyReward/LongText");
    // The popup starts on the timer view.
    rewardView.SetActive(false);
    popup.timerScreen = &timerView;
    popup.rewardScreen = &rewardView;
    f.MakeButton(*content, "PopUpDailyReward/Close", "Close", [&popup] { popup.Hide(); }, kGreen);
}

void BuildLevelUp(ScreenFactory& f, MenuPopups& out) {
    engine::GameObject* content = nullptr;
    auto& popup = PopupRoot<PopUpLevelUp>(f, "PopUpLevelUp", 11, content);
    out.levelUp = &popup;
    engine::Image& flare = f.Picture(*content, "PopUpLevelUp/Flare");
    flare.sprite = "star";
    flare.color = {1, 0.85f, 0.3f, 0.5f};
    // The spinner is added to the flare's own object, so the picture turns about itself. It is
    // started by the listener below, once the show transition has ended.
    auto& spin = flare.gameObject().AddComponent<RotateObject>();
    spin.rotationSpeed = 2;
    popup.flare = &spin;
    // The designers' show and hide events run the flare.
    popup.OnShowEnded.AddListener([&spin] { spin.StartRotation(); });
    // Stops the spin once the popup is hidden, so it does not go on behind a closed canvas.
    popup.OnHideEnded.AddListener([&spin] { spin.StopRotation(); });
    Title(f, *content, "PopUpLevelUp/Title", "Level  Up");
    popup.levelnumberData = &f.Label(*content, "PopUpLevelUp/Level");
    popup.levelRewardData = &f.Label(*content, "PopUpLevelUp/Reward");
    popup.levelRewardData->color = kYellow;
    f.MakeButton(*content, "PopUpLevelUp/Claim", "Claim", [&popup] { popup.ClaimReward(); }, kGreen);
    popup.particleSystem = &Burst(f.scene(), *content);
}

void BuildBusShop(ScreenFactory& f, MenuPopups& out) {
    engine::GameObject* content = nullptr;
    auto& popup = PopupRoot<PopUpBusShop>(f, "PopUpBusShop", 10, content);
    out.busShop = &popup;
    Title(f, *content, "PopUpBusShop/Title", "Bus  Shop");
    engine::GameObject& list = View(f.scene(), *content, "List");
    // The popup gets the list's transform, on which the whole set of rows can be moved as one.
    popup.shopTransform = list.GetComponent<engine::RectTransform>();
    // Sized once before the loop, so the entry reference and the member addresses taken below stay
    // valid.
    out.shopEntries.resize(kShopEntries);
    for (int i = 0; i < kShopEntries; ++i) {
        ButtonData& entry = out.shopEntries[static_cast<std::size_t>(i)];
        // Indexes start at 0 and paths at 1, so entry 0 is "PopUpBusShop/Bus01". The button is
        // made without a click action; the pointer in the entry lets other code add one.
        entry.button = &f.MakeButton(list, Numbered("PopUpBusShop/Bus", i + 1), Numbered("Bus ", i + 1), {});
        entry.speedText = &f.Label(list, Numbered("PopUpBusShop/Speed", i + 1));
        // Goes over the addresses of the two bar fields, so one body builds both bars. The address
        // decides path and colour: for i = 0 the first pass makes "PopUpBusShop/TransmissionBar01"
        // in yellow, the second "PopUpBusShop/PassengerBar01" in green. The last statement of the
        // body stores the picture in the field that bar points at.
        for (engine::Image** bar : {&entry.transmissionLevelImage, &entry.passengerLevelImage}) {
            const bool transmission = bar == &entry.transmissionLevelImage;
            engine::Image& image =
                f.Picture(list, Numbered(transmission ? "PopUpBusShop/TransmissionBar" : "PopUpBusShop/PassengerBar", i + 1));
            image.color = transmission ? kYellow : kGreen;
            image.cornerRadius = 8;
            // The bar shows a level by its filled width, and it starts empty.
            image.fillMethod = engine::FillMethod::Horizontal;
            image.fillAmount = 0;
            *bar = &image;
        }
    }
    f.MakeButton(*content, "PopUpBusShop/Close", "Close", [&popup] { popup.Hide(); }, kPink);
}

void BuildSetting(ScreenFactory& f, MenuPopups& out, const MenuAddresses& addresses) {
    engine::GameObject* content = nullptr;
    auto& popup = PopupRoot<PopUpSetting>(f, "PopUpSetting", 10, content);
    out.setting = &popup;
    // The addresses are passed in by the caller, so none is written into this builder.
    popup.creditsUrl = addresses.creditsUrl;
    popup.sfxOn = "circle";
    popup.sfxOff = "ring";
    // The dimmed backdrop is the panel shown while the popup is up.
    popup.panel = popup.gameObject().children()[0];
    // Hidden separately from the canvas that PopupRoot disabled, so enabling the canvas does not
    // bring back the dimmed backdrop by itself.
    popup.panel->SetActive(false);
    Title(f, *content, "PopUpSetting/Title", "Settings");
    // The toggle's new state is ignored: Sound() takes no argument. Vibrate below works the same
    // way.
    popup.soundToggle = &f.MakeToggle(*content, "PopUpSetting/Music", "Music", [&popup](bool) { popup.Sound(); });
    // Effects use a button with an icon instead of a toggle. The icon is a child of the button and
    // shows one of the two sprites chosen above, beginning with the one for on.
    engine::Button& sfx = f.MakeButton(*content, "PopUpSetting/SFX", "Sound", [&popup] { popup.SFXButton(); }, kBlue);
    popup.SFX = &f.Picture(sfx.gameObject(), "PopUpSetting/SFXIcon");
    popup.SFX->sprite = popup.sfxOn;
    popup.vibrateToggle = &f.MakeToggle(*content, "PopUpSetting/Vibrate", "Vibrate", [&popup](bool) { popup.Vibrate(); });
    f.MakeButton(*content, "PopUpSetting/Credits", "Credits", [&popup] { popup.Credits(); }, kPurple);
    // Calls ClosePopUp where the other popups' close buttons call Hide, so this popup has a
    // closing step of its own.
    f.MakeButton(*content, "PopUpSetting/Close", "Close", [&popup] { popup.ClosePopUp(); }, kPink);
    popup.install = &f.MakeButton(*content, "PopUpSetting/Install", "Install", [&popup] { popup.Install(); }, kGreen)
                         .gameObject();
    // The popup keeps the button's object and not the Button, because it is the object that is
    // switched on and off.
    popup.install->SetActive(false);
}

void BuildExit(ScreenFactory& f, MenuPopups& out) {
    engine::GameObject* content = nullptr;
    // The highest sorting order among these popups, so the question about leaving can stand in
    // front of the others.
    auto& popup = PopupRoot<PopUpExit>(f, "PopUpExit", 20, content);
    out.exit = &popup;
    f.Label(*content, "PopUpExit/Question", "Leave  the  game?");
    f.MakeButton(*content, "PopUpExit/Yes", "Yes", [&popup] { popup.YesClick(); }, kPink);
    f.MakeButton(*content, "PopUpExit/No", "No", [&popup] { popup.Hide(); }, kGreen);
}

void BuildNotEnoughCoin(ScreenFactory& f, MenuPopups& out) {
    engine::GameObject* content = nullptr;
    // An order above the bus shop's 10 lets the message show in front of an open shop.
    auto& popup = PopupRoot<PopUpNotEnoughCoin>(f, "PopUpNotEnoughCoin", 12, content);
    out.notEnoughCoin = &popup;
    f.Label(*content, "PopUpNotEnoughCoin/Message", "Not  enough  coins");
    f.MakeButton(*content, "PopUpNotEnoughCoin/Close", "OK", [&popup] { popup.Hide(); }, kGreen);
}

void BuildUpdate(ScreenFactory& f, MenuPopups& out) {
    engine::GameObject* content = nullptr;
    // No button is made for this popup, so it has to be closed by code and not by a tap on one.
    // Its picture, text and particles go out through out for another component to fill.
    auto& popup = PopupRoot<PopUpUpdate>(f, "PopUpUpdate", 15, content);
    out.update = &popup;
    out.updateMessageImg = &f.Picture(*content, "PopUpUpdate/Image");
    out.updateMessageImg->color = kYellow;
    out.upgradeValueText = &f.Label(*content, "PopUpUpdate/Text");
    out.updateParticles = &Burst(f.scene(), *content);
}

// Lists the layout paths that must exist, kept by hand in step with the builders above. An element
// added there without a line here is not missed by CheckMenuLayout when its layout entry is
// absent. The MainMenu paths belong to a screen that is not built in these functions.
std::vector<std::string> MakeMenuPaths() {
    std::vector<std::string> paths = {
        "MainMenu/BusShop",          "MainMenu/DailyReward",       "MainMenu/RateUs",
        "MainMenu/Leaderboard",      "MainMenu/AddPassenger",      "MainMenu/InBus",
        "MainMenu/PassengerPrice",   "PopUpOfflineEarning/Panel",  "PopUpOfflineEarning/Text",
        "PopUpOfflineEarning/Take",  "PopUpOfflineEarning/TakeDouble", "PopUpDailyReward/Panel",
        "PopUpDailyReward/Title",    "PopUpDailyReward/Timer",     "PopUpDailyReward/Icon",
        "PopUpDailyReward/ShortText", "PopUpDailyReward/LongText", "PopUpDailyReward/Close",
        "PopUpLevelUp/Panel",        "PopUpLevelUp/Flare",         "PopUpLevelUp/Title",
        "PopUpLevelUp/Level",        "PopUpLevelUp/Reward",        "PopUpLevelUp/Claim",
        "PopUpBusShop/Panel",        "PopUpBusShop/Title",         "PopUpBusShop/Close",
        "PopUpSetting/Panel",        "PopUpSetting/Title",         "PopUpSetting/Music",
        "PopUpSetting/SFX",          "PopUpSetting/SFXIcon",       "PopUpSetting/Vibrate",
        "PopUpSetting/Credits",      "PopUpSetting/Close",         "PopUpSetting/Install",
        "PopUpExit/Panel",
        "PopUpExit/Question",        "PopUpExit/Yes",              "PopUpExit/No",
        "PopUpNotEnoughCoin/Panel",  "PopUpNotEnoughCoin/Message", "PopUpNotEnoughCoin/Close",
        "PopUpUpdate/Panel",         "PopUpUpdate/Image",          "PopUpUpdate/Text",
    };
    // Adds four paths for each shop row, 40 for the ten rows, numbered by the same function as in
    // BuildBusShop.
    for (int i = 1; i <= kShopEntries; ++i) {
        for (std::string_view prefix : {"PopUpBusShop/Bus", "PopUpBusShop/Speed", "PopUpBusShop/TransmissionBar",
                                        "PopUpBusShop/PassengerBar"}) {
            paths.push_back(Numbered(prefix, i));
        }
    }
    return paths;
}

}  // namespace

MenuPopups BuildMenuPopups(engine::Scene& scene, const UIData& ui, const TransitionLibrary& transitions,
                           const ElementRegistry& registry, const MenuAddresses& addresses) {
    engine::Scene::BuildScope scope(scene);
    ScreenFactory f(scene, ui, transitions, registry);
    MenuPopups out;

    // A separate object for components that have no picture; the queue is added without a pointer
    // to it being returned.
    engine::GameObject& device = scene.CreateObject("Device");
    out.projectInitialize = &device.AddComponent<ProjectInitialize>();
    out.escapeDetection = &device.AddComponent<EscapeDetection>();
    device.AddComponent<PopupQueue>();

    BuildOfflineEarning(f, out);
    BuildDailyReward(f, out);
    BuildLevelUp(f, out);
    BuildBusShop(f, out);
    BuildSetting(f, out, addresses);
    BuildExit(f, out);
    BuildNotEnoughCoin(f, out);
    BuildUpdate(f, out);
    // Has to follow BuildExit, which sets out.exit; earlier the pointer would still be null.
    out.escapeDetection->exitPopUp = out.exit;
    return out;
}

// Joins the two sets once both are built. A missing screen or popup that is checked here skips its
// own wiring and leaves the rest to go on; the popup pointers copied into the menu may themselves
// be null.
void ConnectMenuPopups(const MenuPopups& popups, const RunScreens& screens, const MenuAddresses& addresses) {
    if (ScreenMainMenu* menu = screens.mainMenu) {
        menu->busShop = popups.busShop;
        menu->dailyReward = popups.dailyReward;
        menu->setting = popups.setting;
        menu->storeUrl = addresses.storeUrl;
    }
    if (popups.setting) popups.setting->setting = screens.settingsButton;
    if (screens.gameStateManager) screens.gameStateManager->notEnoughCoin = popups.notEnoughCoin;
}

// The list is built at the first call and kept until the program ends. It is const and does not
// reallocate, so the returned span stays valid.
std::span<const std::string> MenuElementPaths() {
    static const std::vector<std::string> paths = MakeMenuPaths();
    return paths;
}

void CheckMenuLayout(const data::DataNode& uiRoot) {
    const data::DataNode layout = uiRoot.Object("layout");
    // Without a layout object there are no entries to look up.
    if (!layout.IsObject()) return;
    for (const std::string& path : MenuElementPaths()) {
        // Reports by path, with the expected shape of the entry in the text, so the message shows
        // what to add.
        if (!layout.Has(path)) layout.Fail(path, "{\"position\": [x, y], \"size\": [w, h]} (missing)");
    }
}

}  // namespace brellow
