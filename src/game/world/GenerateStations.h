// Chooses the station a run ends at (by score) and places it ahead of the bus.
#pragma once

#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

namespace brellow {

class StationList;

class GenerateStations final : public Singleton<GenerateStations> {
public:
    StationList* stations = nullptr;
    engine::GameObject* lastStation = nullptr;  ///< the copy placed for this run
    int stationCross = 0;  ///< station number of this run's end; 0 until chosen

    /// First station whose mark lies beyond the score (the last one when the
    /// score passes every mark), placed at (bus x + 16, 1.4, 2.8).
    void GenerateLastStation();
    /// Removes the placed copy; stationCross = 0.
    void ResetStations();
};

}  // namespace brellow
