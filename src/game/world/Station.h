// The stations in road order; the list index is the station number used in
// saved keys. Data assets: one StationList for the whole game.
#pragma once

#include "engine/Scene.h"

#include <vector>

namespace brellow {

class Station {
public:
    int goldPerHour = 0;           ///< coins per hour per passenger ever delivered here
    engine::Scene::Prefab station; ///< scenery placed when a run ends here
    int distance = 0;              ///< score mark; increases along the list
    int rewardGoldofStation = 0;   ///< fixed part of the end-of-run reward
    int PassengerCount = 0;        ///< delivered here over the whole game (saved)

    [[nodiscard]] int GoldPerHour() const { return goldPerHour; }
    /// Adds delivered passengers and saves the count under "PassengerAtThisStation" + number.
    void IncreasePassenger(int stationNumber, int value);
    /// Loads the count (0 when absent or tampered).
    void SetPassengerCount(int stationNumber);
};

class StationList {
public:
    std::vector<Station> stations;
};

}  // namespace brellow
