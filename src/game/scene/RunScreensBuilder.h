// Builds the objects of the run flow and its screens as a designer would
// set them up: the screen switcher, the run lifecycle, the in-run display,
// the main menu (every button and label), gameplay, game over, the
// revive popup, the HUD labels, the fade image and the event-system object.
// Call inside an engine::Scene::BuildScope; the caller then sets the
// references to other subsystems' components (listed in RunScreens).
//
// Each screen root holds a Canvas and its screen component; child 0
// "Backdrop" stays still, child 1 "Content" is what the transitions move.
// Buttons carry their label as a child Text named "Label".
#pragma once

#include "game/screens/Palette.h"
#include "game/screens/UIData.h"
#include "game/ui/TransitionData.h"

#include "engine/GameObject.h"
#include "engine/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Animator;
class Button;
class Image;
class Scene;
class Text;
class Toggle;
}  // namespace engine

namespace brellow {

class AnimationLibrary;
class BaseUI;
class ButtonHeldDetectiopn;
class GameStateManager;
class RPMMeter;
class PopUpRevive;
class ScreenGameOver;
class ScreenGameplay;
class ScreenMainMenu;
class ShiftCue;
class UIUpdatingManager;
class ViewController;

/// Receives every contract path ("GamePlay/Speed") with its object.
using ElementRegistry = std::function<void(std::string path, engine::GameObject& object)>;

/// Makes screen roots and their elements, placed from ui.json's layout and
/// registered under their paths. Shared by the screen and popup builders.
class ScreenFactory {
public:
    static constexpr engine::Vec2 kReferenceCanvas{1080, 1920};

    /// `animations` (may be null: animators without clips) must outlive the scene.
    ScreenFactory(engine::Scene& scene, const UIData& ui, const TransitionLibrary& transitions,
                  const ElementRegistry& registry, const AnimationLibrary* animations = nullptr)
        : scene_(scene), ui_(ui), transitions_(transitions), registry_(registry), animations_(animations) {}

    /// Root `name` with its Canvas, a still backdrop (child 0), the moving
    /// content (child 1) and the screen component with its transitions.
    template <typename Screen>
    Screen& Root(std::string_view name, int sortingOrder, engine::GameObject*& content) {
        engine::GameObject& root = RootObject(name, sortingOrder, content);
        Screen& screen = root.AddComponent<Screen>();
        AssignTransitions(screen, name);
        return screen;
    }

    /// An element at contract `path` ("Screen/Name", object "Name") under `parent`.
    engine::GameObject& Element(engine::GameObject& parent, std::string_view path);
    engine::Text& Label(engine::GameObject& parent, std::string_view path, std::string_view text = {});
    /// A rounded button with its label on a child Text "Label".
    engine::Button& MakeButton(engine::GameObject& parent, std::string_view path, std::string_view label,
                               std::function<void()> onClick, engine::Color color = palette::kOrange);
    /// A rounded toggle with its label on a child Text "Label".
    engine::Toggle& MakeToggle(engine::GameObject& parent, std::string_view path, std::string_view label,
                               std::function<void(bool)> onValueChanged, engine::Color color = palette::kBlue);
    engine::Image& Picture(engine::GameObject& parent, std::string_view path);
    /// An animator on `object` playing the clips of `animator` ("GamePlay/Gear") from animations.json.
    engine::Animator& Animate(engine::GameObject& object, std::string_view animator);
    /// A decoration that is no contract path: a sprite or panel in `parent`,
    /// placed by its ui.json entry `path` ("GameOver/Panel", object "Panel"; see DecorationPaths).
    engine::Image& Decor(engine::GameObject& parent, std::string_view path, std::string_view sprite, engine::Color color,
                         float cornerRadius = 0);
    /// A decoration named `name` in `layout`'s place: a badge behind its label, a track behind its fill.
    engine::Image& DecorAt(engine::GameObject& parent, std::string name, const ElementLayout& layout, std::string_view sprite,
                           engine::Color color, float cornerRadius = 0);
    /// A fixed caption that is no contract path, placed and sized by its ui.json entry `path`.
    engine::Text& Caption(engine::GameObject& parent, std::string_view path, std::string_view text,
                          engine::Color color = palette::kWhite);

    [[nodiscard]] engine::Scene& scene() { return scene_; }
    [[nodiscard]] const UIData& ui() const { return ui_; }

    /// Where an element anchored at `anchor` goes under `parent`: `parent` itself for the centre,
    /// else a reference-sized box pinned to that point of it (made on first use).
    engine::GameObject& AnchorBox(engine::GameObject& parent, engine::Vec2 anchor);

private:
    engine::GameObject& RootObject(std::string_view name, int sortingOrder, engine::GameObject*& content);
    void AssignTransitions(BaseUI& screen, std::string_view name) const;
    engine::Text& AddText(engine::GameObject& object, std::string_view path, std::string_view text);
    void AddLabelChild(engine::GameObject& object, std::string_view path, std::string_view label);

    engine::Scene& scene_;
    const UIData& ui_;
    const TransitionLibrary& transitions_;
    const ElementRegistry& registry_;
    const AnimationLibrary* animations_;
};

struct RunScreens {
    ViewController* viewController = nullptr;
    GameStateManager* gameStateManager = nullptr;
    UIUpdatingManager* uiUpdatingManager = nullptr;
    ScreenMainMenu* mainMenu = nullptr;
    ScreenGameplay* gamePlay = nullptr;
    ScreenGameOver* gameOver = nullptr;
    PopUpRevive* popUpRevive = nullptr;
    engine::GameObject* eventSystem = nullptr;

    // Labels and controls that other subsystems' components write or read.
    engine::Text* gearText = nullptr;         ///< GamePlay/Gear: InputManager::gearText
    engine::Animator* gearChangeAnim = nullptr;   ///< on GamePlay/Gear: InputManager::gearChangeAnim
    engine::Animator* maxSpeedReached = nullptr;  ///< on GamePlay/TopSpeed: InputManager::maxSpeedReached
    engine::Animator* rpmMeterAnim = nullptr;     ///< GamePlay/Gauge: InputManager::RPMMeterAnim
    engine::Animator* lastGearImage = nullptr;    ///< GamePlay/LastGear: InputManager::lastGearImage
    RPMMeter* rpmMeter = nullptr;  ///< on GamePlay/Gauge, needle and band set; the caller sets the rest
    ShiftCue* shiftCue = nullptr;  ///< the first-run cue; the caller sets its InputManager
    engine::Text* topSpeedText = nullptr;     ///< GamePlay/TopSpeed: InputManager::maxSpeedValue
    engine::Text* coinText = nullptr;         ///< HUD/Coins: CoinManager::coinText
    engine::Text* rateText = nullptr;         ///< HUD/Rate: CoinManager::rateText
    engine::Text* levelText = nullptr;        ///< HUD/Level: LevelManager
    engine::Text* levelPassengersText = nullptr;  ///< HUD/LevelPassengers: LevelManager
    engine::Text* coinGameOverText = nullptr;     ///< GameOver/Reward: CoinManager::coinGameOverText
    engine::Text* doubleAmountCoin = nullptr;     ///< GameOver/DoubleReward: CoinManager::doubleAmountCoin
    engine::Animator* coinPassengerAnim = nullptr;  ///< HUD pulse: CoinManager fires "AddedCoins"
    engine::Button* transmissionUpgrade = nullptr;  ///< MainMenu/TransmissionUpgrade (handler: upgrades)
    engine::Button* passengerUpgrade = nullptr;     ///< MainMenu/PassengerUpgrade (handler: upgrades)
    engine::Button* settingsButton = nullptr;       ///< MainMenu/Settings: PopUpSetting::setting
    ButtonHeldDetectiopn* addPassenger = nullptr;   ///< MainMenu/AddPassenger: needs passengerManager
    engine::Text* inBusText = nullptr;              ///< MainMenu/InBus: PassengerManager::passengerNumbers
    engine::Text* passengerPriceText = nullptr;     ///< MainMenu/PassengerPrice: PassengerManager::coinsValue
};

/// Builds everything above into `scene`; every contract path goes to `registry`.
/// The animators play `animations` (may be null: no tweens).
RunScreens BuildRunScreens(engine::Scene& scene, const UIData& ui, const TransitionLibrary& transitions,
                           const ElementRegistry& registry, const AnimationLibrary* animations = nullptr);

}  // namespace brellow
