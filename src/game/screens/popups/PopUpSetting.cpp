#include "game/screens/popups/PopUpSetting.h"

#include "game/flow/EscapeDetection.h"
#include "game/presentation/SoundManager.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Ui.h"
#include "engine/services/AppInstallService.h"

namespace brellow {

namespace {
void Enable(engine::AudioSource* channel, bool on) {
    if (channel) channel->SetEnabled(on);
}
}  // namespace

void PopUpSetting::Show() {
    Popup::Show();
    if (EscapeDetection::Instance) EscapeDetection::Instance->StartEscapeDetection([this] { Hide(); });
    if (setting) setting->interactable = false;
    if (panel) panel->SetActive(true);
    // Offers come and go with the browser's mood: asked at each opening.
    if (install) install->SetActive(appInstall && appInstall->InstallOffered());
}

void PopUpSetting::Hide() {
    Popup::Hide();
    if (EscapeDetection::Instance) EscapeDetection::Instance->StopEscapeDetection(true);
    if (setting) setting->interactable = true;
    if (panel) panel->SetActive(false);
}

// The three switches: the toggle is set first, and it may call the same
// handler back before the flag is written; that inner call sees the same
// entry flag and writes the same values, so the switch flips once.

void PopUpSetting::Sound() {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    const bool wasOn = sound->isMusicOn;
    if (soundToggle) soundToggle->SetIsOn(wasOn);  // ticked stands for off
    sound->isMusicOn = !wasOn;
    Enable(sound->MusicSource, !wasOn);
}

void PopUpSetting::SFXButton() {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    const bool wasOn = sound->isSFXOn;
    if (SFX) SFX->sprite = wasOn ? sfxOff : sfxOn;
    sound->isSFXOn = !wasOn;
    Enable(sound->audioSource, !wasOn);
    Enable(sound->audioSource_2, !wasOn);
}

void PopUpSetting::Vibrate() {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    const bool wasOn = sound->isVibrateOn;
    if (vibrateToggle) vibrateToggle->SetIsOn(wasOn);
    sound->isVibrateOn = !wasOn;
}

void PopUpSetting::Credits() {
    if (engine::Application* application = scene().services().application) application->OpenUrl(creditsUrl);
}

void PopUpSetting::Install() {
    if (install) install->SetActive(false);
    if (appInstall) appInstall->Install();
}

}  // namespace brellow
