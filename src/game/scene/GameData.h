// Every designer data asset of the game, loaded and validated together at
// start: the game starts only when all of it is sound.
#pragma once

#include "game/data/DataReader.h"
#include "game/data/GameSettings.h"
#include "game/driving/DrivingData.h"
#include "game/economy/EconomyData.h"
#include "game/presentation/EffectsData.h"
#include "game/presentation/SoundData.h"
#include "game/scene/AnimationData.h"
#include "game/screens/UIData.h"
#include "game/ui/TransitionData.h"
#include "game/world/Station.h"
#include "game/world/WorldData.h"

#include <string>

namespace brellow {

struct GameData {
    data::GameSettings settings;
    DrivingData driving;
    StationList stations;
    RoadData road;
    UIData ui;
    TransitionLibrary transitions;
    SoundData sound;
    EconomyData economy;
    AnimationLibrary animations;
    engine::ParticleEffects effects;  ///< drawn by the front end's renderer
};

/// Loads assets/data/*.json from `dataDirectory`; every fault goes to `errors`.
[[nodiscard]] GameData LoadGameData(const std::string& dataDirectory, data::DataErrors& errors);

/// Loads only settings.json (the protected store's texts), for tools that
/// read and write saves without a running game.
[[nodiscard]] data::GameSettings LoadSettings(const std::string& dataDirectory, data::DataErrors& errors);

}  // namespace brellow
