// Turns a chosen bus model into the bus in use.
#pragma once

#include "game/driving/Vehicles.h"

#include <vector>

namespace engine {
class Scene;
}

namespace brellow {

class RoadConfig;

class CreateVehicle {
public:
    RoadConfig* roadConfig = nullptr;
    std::vector<VehicleList> GetVehicle;  ///< entry i is TypeOfVehicle i (checked at load)
    VehicleList currentVehicle;
    /// Where the bus object is created (a data asset has no scene of its own).
    engine::Scene* scene = nullptr;

    /// Loads the model into roadConfig, creates its object and hands it to the
    /// run lifecycle, then picks its sounds. A model missing from the catalogue
    /// changes nothing (the loader rejects such a catalogue).
    void Create(TypeOfVehicle vehicle);
};

}  // namespace brellow
