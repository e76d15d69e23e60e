// The settings: music, sound effects and vibration switches (the flags live
// in SoundManager, which saves them), the credits page and close. Each
// switch handler decides from the flag as it was on entry and writes fixed
// values, so a toggle that reports its own change back flips nothing twice.
#pragma once

#include "game/ui/BaseUI.h"

#include <string>

namespace engine {
class AppInstallService;
class Button;
class GameObject;
class Image;
class Toggle;
}  // namespace engine

namespace brellow {

class PopUpSetting final : public Popup {
public:
    // Designer-set.
    engine::Image* SFX = nullptr;  ///< the sound-effects button's picture
    std::string sfxOn;
    std::string sfxOff;
    engine::GameObject* panel = nullptr;   ///< backdrop while the popup is up
    engine::Button* setting = nullptr;     ///< the menu's settings button
    engine::Toggle* soundToggle = nullptr;    ///< ticked: music off
    engine::Toggle* vibrateToggle = nullptr;  ///< ticked: vibration off

    engine::GameObject* install = nullptr;  ///< shown while the platform offers installation

    /// Setting: the credits page address.
    std::string creditsUrl;
    /// The platform's installer; null where the game cannot be installed.
    engine::AppInstallService* appInstall = nullptr;

    void Show() override;
    void Hide() override;
    void ClosePopUp() { Hide(); }

    /// Flips the music switch and the music channel.
    void Sound();
    /// Flips the sound-effects switch, its picture and both effect channels.
    void SFXButton();
    /// Flips the vibration switch.
    void Vibrate();
    /// Opens the credits page.
    void Credits();
    /// Asks the platform to install the game; the button goes until it is offered again.
    void Install();
};

}  // namespace brellow
