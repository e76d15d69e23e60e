/*
 * Creates one "Managers" object that carries the sound, economy, input and world components, and
 * returns pointers to them for later wiring. The sound manager is finished here, channels and data
 * included, while the others are merely added.
 */
#include "game/scene/SceneWiring.h"

#include "game/driving/InputManager.h"
#include "game/economy/BusUpdates.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyReward.h"
#include "game/economy/ShopManager.h"
#include "game/economy/TimeBaseMultiplierReward.h"
#include "game/presentation/SoundData.h"
#include "game/presentation/SoundManager.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/PassengerManager.h"
#include "game/world/ScoreManager.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace brellow {

namespace {

// Gives a channel its own child object, so that effects, engine and music have separate audio
// sources.
engine::AudioSource& Channel(engine::Scene& scene, engine::GameObject& parent, const char* name) {
    return scene.CreateObject(name, &parent).AddComponent<engine::AudioSource>();
}

}  // namespace

Managers BuildManagers(engine::Scene& scene, const SoundData& soundData) {
    Managers m;
    engine::GameObject& managers = scene.CreateObject("Managers");
    SoundManager& sound = managers.AddComponent<SoundManager>();
    sound.audioSource = &Channel(scene, managers, "EffectsChannel");
    sound.audioSource_2 = &Channel(scene, managers, "EngineChannel");
    sound.MusicSource = &Channel(scene, managers, "MusicChannel");
    // Comes after the three channels are set, because the sound data includes their volumes. A
    // reload of sounds.json goes through the same function.
    ApplySoundData(soundData, sound);
    m.sound = &sound;

    // These components get no references to one another here; the caller does that from the
    // returned struct.
    m.coins = &managers.AddComponent<CoinManager>();
    m.level = &managers.AddComponent<LevelManager>();
    m.score = &managers.AddComponent<ScoreManager>();
    m.stations = &managers.AddComponent<GenerateStations>();
    m.input = &managers.AddComponent<InputManager>();
    m.passengers = &managers.AddComponent<PassengerManager>();
    m.multiplier = &managers.AddComponent<TimeBaseMultiplierReward>();
    m.daily = &managers.AddComponent<DailyReward>();
    m.upgrades = &managers.AddComponent<BusUpdates>();
    m.shop = &managers.AddComponent<ShopManager>();
    return m;
}

}  // namespace brellow
