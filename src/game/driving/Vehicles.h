// One bus model of the catalogue: designer figures and the template that
// builds its scene object.
#pragma once

#include "game/driving/TypeOfVehicle.h"

#include "engine/Scene.h"

namespace brellow {

class Vehicles {
public:
    engine::Scene::Prefab vehicle;  ///< builds the bus object (BusSystem, wheels, effects, animation)
    int maxPassengerLimit = 0;
    int passengerLimit = 0;
    int passengerUpgradeRate = 0;
    int transmissionUpgradePrice = 0;
    int busPassengerUpgradePrice = 0;
    int passengerPrice = 0;
    int baseSpeedValue = 0;  ///< road units per second added by each gear
    int numberOfGears = 0;
    int maxNumberOfGears = 0;
};

struct VehicleList {
    TypeOfVehicle vehicleType = TypeOfVehicle::Bus01;
    Vehicles* vehicles = nullptr;
};

}  // namespace brellow
