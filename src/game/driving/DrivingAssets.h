// The driving data assets of one game, wired to each other as a designer
// would set them: RoadConfig, the four behaviours and their manager, the ten
// Vehicles and CreateVehicle. Not movable: the assets point at each other.
#pragma once

#include "game/driving/BusBehaviour.h"
#include "game/driving/BusBehaviourManager.h"
#include "game/driving/CreateVehicle.h"
#include "game/driving/DrivingData.h"
#include "game/driving/RoadConfig.h"
#include "game/driving/Vehicles.h"

#include <array>

namespace engine {
class Scene;
struct AnimationSet;
}  // namespace engine

namespace brellow {

class DrivingAssets {
public:
    /// `busAnimations` (may be null) must outlive the assets.
    explicit DrivingAssets(const DrivingData& data, const engine::AnimationSet* busAnimations = nullptr);
    DrivingAssets(const DrivingAssets&) = delete;
    DrivingAssets& operator=(const DrivingAssets&) = delete;

    /// The scene that buses are created in and behaviour changes traced to.
    void AttachScene(engine::Scene& scene);
    /// Edited bus data while the game runs: each model's figures and look
    /// (the bus in the scene keeps its own until it is made again).
    void UpdateBuses(const DrivingData& data, const engine::AnimationSet* busAnimations);

    RoadConfig roadConfig;
    Acceleration acceleration;
    Boost boost;
    Brake brake;
    Stop stop;
    BusBehaviourManager busBehaviourManager;
    std::array<Vehicles, kVehicleCount> vehicles;
    CreateVehicle createVehicle;
};

}  // namespace brellow
