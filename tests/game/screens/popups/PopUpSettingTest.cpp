/*
 * Checks the settings popup: its sound, effects and vibration switches, its hold on the menu's
 * settings button, and its credits and install actions. The flags live in the sound manager; each
 * handler flips one and then brings the toggle or picture and the audio sources into line with it.
 * The toggles call those same handlers when they change, so a handler must update its toggle
 * without setting off another call. A toggle is ticked when its switch is off.
 */
#include "game/screens/MenuFixture.h"

#include "game/presentation/SoundManager.h"
#include "game/screens/popups/PopUpSetting.h"
#include "platform/headless/HeadlessApplication.h"

#include "engine/services/AppInstallService.h"

#include <gtest/gtest.h>

namespace {

using namespace brellow;

// Built on the back-button rig, so the watcher is already running when the popup is shown and can
// close it.
struct Rig : menu_test::BackButtonRig {
    SoundManager* sound = nullptr;
    PopUpSetting* popup = nullptr;
    engine::Button* settingsButton = nullptr;

    Rig() {
        {
            engine::Scene::BuildScope scope(scene);
            engine::GameObject& audio = scene.CreateObject("Audio");
            sound = &audio.AddComponent<SoundManager>();
            sound->audioSource = &scene.CreateObject("Effects").AddComponent<engine::AudioSource>();
            sound->audioSource_2 = &scene.CreateObject("Engine").AddComponent<engine::AudioSource>();
            sound->MusicSource = &scene.CreateObject("Music").AddComponent<engine::AudioSource>();
            popup = &Popup<PopUpSetting>("PopUpSetting");
            popup->sfxOn = "on";
            popup->sfxOff = "off";
            popup->SFX = &scene.CreateObject("SFX").AddComponent<engine::Image>();
            popup->panel = &scene.CreateObject("Panel");
            // Starts hidden, so that finding it active after Show proves the popup opened it.
            popup->panel->SetActive(false);
            settingsButton = &scene.CreateObject("Settings").AddComponent<engine::Button>();
            popup->setting = settingsButton;
            popup->soundToggle = &scene.CreateObject("Music").AddComponent<engine::Toggle>();
            // Connects the toggle to its handler, so a tap in a test takes the full path from
            // toggle to handler and back.
            popup->soundToggle->onValueChanged = [this](bool) { popup->Sound(); };
            popup->vibrateToggle = &scene.CreateObject("Vibrate").AddComponent<engine::Toggle>();
            popup->vibrateToggle->onValueChanged = [this](bool) { popup->Vibrate(); };
        }
        Frames(1);
        // What the sound manager's start leaves: every switch on, the controls showing it.
        sound->isMusicOn = sound->isSFXOn = sound->isVibrateOn = true;
        // Unticked means on. The setter without notice is needed, because the callback above would
        // run the handler and flip the flag just set.
        popup->soundToggle->SetIsOnWithoutNotify(false);
        popup->vibrateToggle->SetIsOnWithoutNotify(false);
        popup->SFX->sprite = "on";
    }
};

// Calls the handlers directly, without a tap. Music governs one audio source, effects govern two,
// and vibration only its flag and toggle. A second round of calls must bring everything back to
// the starting state.
TEST(PopUpSetting, EachHandlerFlipsItsSwitchAndWhatShowsIt) {
    Rig rig;
    rig.popup->Sound();
    EXPECT_FALSE(rig.sound->isMusicOn);
    EXPECT_TRUE(rig.popup->soundToggle->isOn);  // ticked: off
    EXPECT_FALSE(rig.sound->MusicSource->enabled());

    rig.popup->SFXButton();
    EXPECT_FALSE(rig.sound->isSFXOn);
    EXPECT_EQ(rig.popup->SFX->sprite, "off");
    EXPECT_FALSE(rig.sound->audioSource->enabled());
    EXPECT_FALSE(rig.sound->audioSource_2->enabled());

    rig.popup->Vibrate();
    EXPECT_FALSE(rig.sound->isVibrateOn);
    EXPECT_TRUE(rig.popup->vibrateToggle->isOn);

    rig.popup->Sound();
    rig.popup->SFXButton();
    rig.popup->Vibrate();
    EXPECT_TRUE(rig.sound->isMusicOn && rig.sound->isSFXOn && rig.sound->isVibrateOn);
    EXPECT_TRUE(rig.sound->MusicSource->enabled());
    EXPECT_TRUE(rig.sound->audioSource->enabled() && rig.sound->audioSource_2->enabled());
    EXPECT_EQ(rig.popup->SFX->sprite, "on");
}

// A tap changes the toggle first, and the toggle then calls the handler. If the handler's own
// update of the toggle called back again, the flag would flip twice and music would still be on
// after the first tap.
TEST(PopUpSetting, ATapOnAToggleFlipsItsSwitchOnceThoughTheToggleCallsBack) {
    Rig rig;
    rig.popup->soundToggle->Click();
    rig.popup->vibrateToggle->Click();
    EXPECT_FALSE(rig.sound->isMusicOn);
    EXPECT_FALSE(rig.sound->isVibrateOn);
    EXPECT_TRUE(rig.popup->soundToggle->isOn);
    rig.popup->soundToggle->Click();
    EXPECT_TRUE(rig.sound->isMusicOn);
    EXPECT_FALSE(rig.popup->soundToggle->isOn);
    EXPECT_TRUE(rig.sound->MusicSource->enabled());
}

TEST(PopUpSetting, StartUpCallsSettleTheStoredSwitchesWhateverTheToggleShowedBefore) {
    // At start the sound manager sets each flag to the opposite of the stored
    // state and calls the handler once; the toggles start ticked.
    Rig rig;
    rig.popup->soundToggle->SetIsOnWithoutNotify(true);
    rig.popup->vibrateToggle->SetIsOnWithoutNotify(true);
    rig.sound->isMusicOn = rig.sound->isVibrateOn = false;  // nothing stored: both on after the calls
    // One call turns each false flag true, and the toggle must end up unticked to match.
    rig.popup->Sound();
    rig.popup->Vibrate();
    EXPECT_TRUE(rig.sound->isMusicOn);
    EXPECT_TRUE(rig.sound->isVibrateOn);
    EXPECT_FALSE(rig.popup->soundToggle->isOn);
    EXPECT_FALSE(rig.popup->vibrateToggle->isOn);
}

// The popup disables the settings button while it is open and must enable it again when closed by
// the back key, or the menu would be left with a dead button.
TEST(PopUpSetting, BackClosesItAndGivesTheSettingsButtonBack) {
    Rig rig;
    // Puts the watcher on the main menu first, so the press below shows that the open popup takes
    // the back key over.
    rig.escape->StartDetectMain();
    rig.popup->Show();
    EXPECT_FALSE(rig.settingsButton->interactable);
    EXPECT_TRUE(rig.popup->panel->activeSelf());
    rig.PressBack();
    EXPECT_TRUE(rig.settingsButton->interactable);
    EXPECT_FALSE(rig.popup->panel->activeSelf());
    EXPECT_FALSE(rig.popup->IsVisible());
}

TEST(PopUpSetting, CreditsOpensTheCreditsPage) {
    platform::HeadlessApplication application;
    engine::Services services;
    services.application = &application;
    // The plain scene rig is used because it accepts services, and the page must open through this
    // test's application. No controls are wired; Credits needs only the address.
    menu_test::SceneRig rig(services);
    PopUpSetting* popup = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        popup = &rig.Popup<PopUpSetting>("PopUpSetting");
    }
    popup->creditsUrl = "https://credits.example";
    popup->Credits();
    ASSERT_EQ(application.openedUrls.size(), 1u);
    EXPECT_EQ(application.openedUrls[0], "https://credits.example");
}

// A browser's offer as the web back end sees it: it may come, and a prompt uses it up.
struct OfferingInstaller final : engine::AppInstallService {
    bool offered = false;
    int prompts = 0;
    bool InstallOffered() const override { return offered; }
    void Install() override {
        // Counting shows whether one tap prompts more than once. The offer ends inside this same
        // call, so the popup can read the new state as soon as it returns.
        ++prompts;
        offered = false;
    }
};

// Goes through three states: no installer at all, an installer with nothing to offer, and a
// standing offer. Only the last shows the button. The popup is closed and reopened between them,
// so each check follows a new Show.
TEST(PopUpSetting, TheInstallButtonShowsOnlyWhileInstallationIsOfferedAndPromptsOnce) {
    Rig rig;
    OfferingInstaller installer;
    rig.popup->install = &rig.scene.CreateObject("Install");
    rig.popup->install->SetActive(false);

    rig.popup->Show();
    EXPECT_FALSE(rig.popup->install->activeSelf()) << "no installer, no button";
    rig.popup->Hide();

    rig.popup->appInstall = &installer;
    rig.popup->Show();
    EXPECT_FALSE(rig.popup->install->activeSelf()) << "nothing offered yet";
    rig.popup->Hide();

    installer.offered = true;
    rig.popup->Show();
    EXPECT_TRUE(rig.popup->install->activeSelf());
    rig.popup->Install();
    EXPECT_EQ(installer.prompts, 1);
    // No frame runs and nothing is reopened after the prompt, so Install itself must hide the
    // button.
    EXPECT_FALSE(rig.popup->install->activeSelf());
    EXPECT_TRUE(rig.popup->IsVisible()) << "the settings stay open";
}

}  // namespace
