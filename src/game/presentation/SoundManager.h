// Every sound of the game goes through here: effects, the bus's engine
// sound, the music's ducking, and the vibration pulse, each silenced by the
// player's switch. The switches are saved in the plain store on pause and quit.
#pragma once

#include "game/core/Singleton.h"
#include "game/driving/TypeOfVehicle.h"

#include "engine/Task.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}

namespace brellow {

class PopUpSetting;

/// The engine and brake sounds of one bus model.
struct BusSounds {
    TypeOfVehicle vehicleName{};
    std::string busMoveSound;
    std::string busStopSound;
};

class SoundManager final : public Singleton<SoundManager> {
public:
    /// On the effects channel, from the start (cuts off the effect before).
    void PlayClip(std::string_view clip);
    /// On the engine channel at pitch `pitchValue` + 1, from the start.
    void PlayClip2(std::string_view clip, float pitchValue);
    void PlayButtonClick();
    /// The engine sound sliding down in pitch over 8 s (the bus stops at a station).
    void PlaySlowDownClip();
    /// One heavy haptic pulse when vibration is on.
    void VibrateDevice();
    /// Ducks the music (true) or brings it back up (false); nothing while music is off.
    void ChangeMusicValue(bool goLow);
    /// Takes the engine and brake sounds of the first busSounds entry for `vehicle`.
    void SetBusAudios(TypeOfVehicle vehicle);

    bool isMusicOn = true;
    bool isSFXOn = true;
    bool isVibrateOn = true;

    // Designer-set channels.
    engine::AudioSource* audioSource = nullptr;    ///< effects
    engine::AudioSource* audioSource_2 = nullptr;  ///< engine sound and game over
    engine::AudioSource* MusicSource = nullptr;    ///< plays by itself while enabled

    // Designer-set clips.
    std::string button;
    std::string levelUp;
    std::string coinCollected;
    std::string addPassenger;
    std::string gearChanged;
    std::string NOS;
    std::string BusSound;
    std::string gameOver;
    std::string gameComplete;
    std::string busBrake;

    /// Designer-set: its switch handlers apply the loaded switches at start.
    PopUpSetting* settingPopUp = nullptr;
    /// Designer-set: one entry per bus model.
    std::vector<BusSounds> busSounds;

    engine::Task ChangeMusicHighToLow(float currentVal, float targetVal, float speedMult);
    engine::Task ChangeMusicLowToHigh(float currentVal, float targetVal, float speedMult);
    engine::Task ChangePitch(float currentVal, float targetVal, float speedMult);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// Whether the integer stored under `nameOfPref` is non-zero.
    [[nodiscard]] bool CheckIfOn(std::string_view nameOfPref) const;
    /// Stores 0 for true and 1 for false under `nameOfPref`.
    void SetSoundMenuData(std::string_view nameOfPref, bool valueToCheck) const;
    void SaveSwitches() const;
    void SetMusicVolume(float volume);

    engine::TaskHandle musicControl;
};

}  // namespace brellow
