/*
 * Reads the data files one after another into a single GameData. A file that does not open cleanly
 * leaves its part at the defaults and loading goes on, so one run can gather the faults of several
 * files in errors. The caller must look at errors before using the result, since a partly filled
 * GameData is returned all the same.
 */
#include "game/scene/GameData.h"

#include "game/scene/MenuPopupsBuilder.h"

namespace brellow {

data::GameSettings LoadSettings(const std::string& dataDirectory, data::DataErrors& errors) {
    const data::DataFile settings(dataDirectory, "settings.json", errors);
    return settings.ok() ? data::LoadGameSettings(settings.root()) : data::GameSettings{};
}

GameData LoadGameData(const std::string& dataDirectory, data::DataErrors& errors) {
    GameData gameData;
    gameData.settings = LoadSettings(dataDirectory, errors);

    const data::DataFile buses(dataDirectory, "buses.json", errors);
    const data::DataFile road(dataDirectory, "road.json", errors);
    // Driving figures are spread over both files, so a fault in either leaves driving at its
    // defaults; the road data below needs road.json alone.
    if (buses.ok() && road.ok()) gameData.driving = LoadDrivingData(buses.root(), road.root());
    if (road.ok()) gameData.road = LoadRoadData(road.root());

    const data::DataFile stations(dataDirectory, "stations.json", errors);
    if (stations.ok()) gameData.stations = LoadStationList(stations.root());

    const data::DataFile ui(dataDirectory, "ui.json", errors);
    if (ui.ok()) {
        gameData.ui = LoadUIData(ui.root());
        // Adds a fault for a menu element that has no entry in the layout.
        CheckMenuLayout(ui.root());
    }

    const data::DataFile transitions(dataDirectory, "transitions.json", errors);
    if (transitions.ok()) gameData.transitions = LoadTransitions(transitions.root(), UIScreenNames());

    const data::DataFile sounds(dataDirectory, "sounds.json", errors);
    if (sounds.ok()) gameData.sound = LoadSoundData(sounds.root());

    const data::DataFile economy(dataDirectory, "economy.json", errors);
    if (economy.ok()) gameData.economy = LoadEconomyData(economy.root());

    const data::DataFile animations(dataDirectory, "animations.json", errors);
    if (animations.ok()) gameData.animations = LoadAnimations(animations.root());

    const data::DataFile effects(dataDirectory, "effects.json", errors);
    if (effects.ok()) gameData.effects = LoadEffects(effects.root());
    return gameData;
}

}  // namespace brellow
