/*
 * Plays effects, engine sounds and music on three separate channels, each call first checking the
 * player's switch and that the channel is set. Volume and pitch slides run as tasks that move a
 * little every frame, scaled by the frame's time. The switches are read from the preference store
 * at start and written back on pause and quit, with 0 standing for on.
 */
#include "game/presentation/SoundManager.h"

#include "game/presentation/HapticFeedback.h"
#include "game/screens/popups/PopUpSetting.h"

#include "engine/Audio.h"
#include "engine/FrameTime.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"

namespace brellow {

void SoundManager::Start() {
    // Loaded inverted: the settings popup's handlers flip each switch back to
    // what was stored (0 = on) and apply it, to the channels and to the controls.
    isMusicOn = CheckIfOn("Music");
    // With 1 stored, CheckIfOn gives true and the flip below makes it false, so effects are off.
    // With no store or no saved value it gives false, which flips to on.
    isSFXOn = CheckIfOn("SFX");
    isVibrateOn = CheckIfOn("Vibrate");
    if (!settingPopUp) {
        isMusicOn = !isMusicOn;
        isSFXOn = !isSFXOn;
        isVibrateOn = !isVibrateOn;
        return;
    }
    settingPopUp->Sound();
    settingPopUp->SFXButton();
    settingPopUp->Vibrate();
}

void SoundManager::OnApplicationPause(bool paused) {
    if (paused) SaveSwitches();
}

void SoundManager::OnApplicationQuit() { SaveSwitches(); }

void SoundManager::SaveSwitches() const {
    SetSoundMenuData("Music", isMusicOn);
    SetSoundMenuData("SFX", isSFXOn);
    SetSoundMenuData("Vibrate", isVibrateOn);
}

bool SoundManager::CheckIfOn(std::string_view nameOfPref) const {
    const engine::PreferenceStore* store = scene().services().store;
    return store && store->GetInt(nameOfPref, 0) != 0;
}

void SoundManager::SetSoundMenuData(std::string_view nameOfPref, bool valueToCheck) const {
    if (engine::PreferenceStore* store = scene().services().store) store->SetInt(nameOfPref, valueToCheck ? 0 : 1);
}

void SoundManager::PlayClip(std::string_view clip) {
    if (!isSFXOn || !audioSource) return;
    audioSource->SetClip(clip);
    audioSource->Play();
}

// The pitch is set on each play because PlaySlowDownClip leaves this channel lowered; a
// `pitchValue` of 0 restores normal pitch.
void SoundManager::PlayClip2(std::string_view clip, float pitchValue) {
    if (!isSFXOn || !audioSource_2) return;
    audioSource_2->SetClip(clip);
    audioSource_2->SetPitch(pitchValue + 1.0f);
    audioSource_2->Play();
}

void SoundManager::PlayButtonClick() { PlayClip(button); }

void SoundManager::PlaySlowDownClip() {
    if (!isSFXOn || !audioSource_2) return;
    audioSource_2->SetClip(BusSound);
    audioSource_2->Play();
    // Not kept: nothing stops a pitch ramp early.
    StartTask(ChangePitch(1.0f, 0.6f, 0.05f));
}

void SoundManager::VibrateDevice() {
    if (isVibrateOn) HapticFeedback::Generate(UIFeedbackType::ImpactHeavy);
}

void SoundManager::ChangeMusicValue(bool goLow) {
    if (!isMusicOn || !MusicSource) return;
    // The running fade must end first, or two tasks would write the volume in turn. The new one
    // starts from the volume reached so far, so there is no jump.
    StopTask(musicControl);
    const float volume = MusicSource->volume();
    musicControl = goLow ? StartTask(ChangeMusicHighToLow(volume, 0.4f, 0.25f)) : StartTask(ChangeMusicLowToHigh(volume, 0.8f, 0.25f));
}

// With no entry for `vehicle`, the clips set before stay in use.
void SoundManager::SetBusAudios(TypeOfVehicle vehicle) {
    for (const BusSounds& entry : busSounds) {
        if (entry.vehicleName == vehicle) {
            BusSound = entry.busMoveSound;
            busBrake = entry.busStopSound;
            return;
        }
    }
}

void SoundManager::SetMusicVolume(float volume) { MusicSource->SetVolume(volume); }

// From 0.8 down to 0.4 at 0.25 a second takes about 1.6 seconds. A start at or below the target
// skips the loop and goes straight to the final level.
engine::Task SoundManager::ChangeMusicHighToLow(float currentVal, float targetVal, float speedMult) {
    float v = currentVal;
    while (v > targetVal) {
        v -= Time().deltaTime * speedMult;
        SetMusicVolume(v);
        co_await engine::NextFrame{};
    }
    // Settles below the target on purpose: the ducked level is 0.3.
    SetMusicVolume(0.3f);
}

// Holds the old level for half a second, then climbs: from 0.3 to 0.8 at 0.25 a second takes about
// 2 seconds. The last line removes the overshoot of the final frame.
engine::Task SoundManager::ChangeMusicLowToHigh(float currentVal, float targetVal, float speedMult) {
    co_await engine::Seconds(0.5f);
    float v = currentVal;
    while (v < targetVal) {
        v += Time().deltaTime * speedMult;
        SetMusicVolume(v);
        co_await engine::NextFrame{};
    }
    SetMusicVolume(0.8f);
}

// Uses audioSource_2 unchecked, so the caller must test it first, as PlaySlowDownClip does. The
// pitch ends at the target or up to one frame's step below it.
engine::Task SoundManager::ChangePitch(float currentVal, float targetVal, float speedMult) {
    float v = currentVal;
    while (v > targetVal) {
        v -= Time().deltaTime * speedMult;
        audioSource_2->SetPitch(v);
        co_await engine::NextFrame{};
    }
}

}  // namespace brellow
