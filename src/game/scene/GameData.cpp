#include "game/scene/GameData.h"

namespace brellow {

GameData LoadGameData(const std::string& dataDirectory, data::DataErrors& errors) {
    GameData gameData;
    const data::DataFile settings(dataDirectory, "settings.json", errors);
    if (settings.ok()) gameData.settings = data::LoadGameSettings(settings.root());
    return gameData;
}

}  // namespace brellow
