/*
 * Walks the station marks with the score and places a copy of the chosen station ahead of the bus.
 * The walk continues from the current stationCross and only goes forward, so ResetStations has to
 * come between runs, both to restart it and to remove the old copy.
 */
#include "game/world/GenerateStations.h"

#include "game/driving/BusSystem.h"
#include "game/flow/GameStateManager.h"
#include "game/world/ScoreManager.h"
#include "game/world/Station.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace brellow {

void GenerateStations::GenerateLastStation() {
    if (!stations || stations->stations.empty()) return;
    const float score = ScoreManager::Instance ? ScoreManager::Instance->score : 0.0f;
    // A score past every mark ends the run at the last station, never outside the list.
    const int last = static_cast<int>(stations->stations.size()) - 1;
    // With marks 100, 250 and 400 and a score of 260, the index goes from 0 to 2. A score equal to
    // a mark counts as past it.
    while (stationCross < last && score >= static_cast<float>(stations->stations[static_cast<std::size_t>(stationCross)].distance)) {
        ++stationCross;
    }
    if (stationCross > last) stationCross = last;

    const GameStateManager* flow = GameStateManager::Instance;
    const float busX = flow && flow->busSystem ? flow->busSystem->transform().position().x : 0.0f;
    const Station& station = stations->stations[static_cast<std::size_t>(stationCross)];
    if (!station.station) return;
    engine::GameObject& copy = scene().Instantiate(station.station);
    copy.transform().SetPosition({busX + 16.0f, 1.4f, 2.8f});
    copy.transform().SetRotation({});
    lastStation = &copy;
}

void GenerateStations::ResetStations() {
    if (lastStation) scene().Destroy(*lastStation);
    lastStation = nullptr;
    stationCross = 0;
}

}  // namespace brellow
