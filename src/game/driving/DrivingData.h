// Designer data of the driving subsystem:
//   buses.json  the starting values of RoadConfig and the ten bus models
//               (figures and looks), one per TypeOfVehicle in order
//   road.json   "brakeCurve", "behaviours" and "rpmMeter" (the driving part of the file)
#pragma once

#include "game/driving/BehaviourType.h"
#include "game/driving/RoadConfig.h"
#include "game/driving/Vehicles.h"
#include "engine/MeshRenderer.h"

#include "game/data/DataReader.h"

#include "engine/Curve.h"

#include <string>
#include <vector>

namespace brellow {

enum class BusAnimationKind { BusWithAnim, BusWithoutAnim, BusWithoutBusUpAnim };

/// How a bus looks and where its parts sit (bus-local space, +x forward).
struct BusLook {
    std::vector<engine::MeshPart> body;              ///< the model, first child of the bus object
    std::vector<engine::Vec3> wheelPositions;
    float wheelDiameter = 0.9f;
    float wheelWidth = 0.3f;
    engine::Color wheelColor{0.1f, 0.1f, 0.1f, 1};
    engine::Vec3 exhaust;      ///< where smoke and flame come out
    engine::Vec3 dust;         ///< where dust is thrown up
    engine::Vec3 triggerSize;  ///< the bus's trigger volume, centred on the body
    engine::Vec3 triggerCenter;
    std::string smokeEffect, flameEffect, dustEffect;  ///< particle effect templates
    BusAnimationKind animation = BusAnimationKind::BusWithAnim;
};

struct BusModelData {
    TypeOfVehicle type = TypeOfVehicle::Bus01;
    Vehicles figures;  ///< everything but the template
    BusLook look;
};

struct DrivingData {
    RoadConfig roadConfig;              ///< designer-visible starting values
    std::vector<BusModelData> buses;    ///< exactly kVehicleCount, entry i is TypeOfVehicle i
    engine::Curve brakeCurve;           ///< positive values
    std::vector<BehaviourType> behaviours;  ///< every type, once
    float rpmTargetAngle = 180.0f;          ///< RPMMeter::targetAngle, the needle's sweep in degrees
};

/// Reads buses.json (`buses`) and the driving part of road.json (`road`);
/// every rule the code relies on is checked and each fault reported.
[[nodiscard]] DrivingData LoadDrivingData(const data::DataNode& buses, const data::DataNode& road);

}  // namespace brellow
