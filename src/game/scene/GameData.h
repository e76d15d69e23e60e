// Every designer data asset of the game, loaded and validated together at
// start: the game starts only when all of it is sound.
#pragma once

#include "game/data/DataReader.h"
#include "game/data/GameSettings.h"

#include <string>

namespace brellow {

struct GameData {
    data::GameSettings settings;
};

/// Loads assets/data/*.json from `dataDirectory`; every fault goes to `errors`.
[[nodiscard]] GameData LoadGameData(const std::string& dataDirectory, data::DataErrors& errors);

}  // namespace brellow
