/*
 * Builds the driving assets from loaded designer data and joins them by raw pointers into one
 * another. The constructor copies RoadConfig, wires the behaviours to it, lists them in the
 * manager in file order, then fills the bus models before the catalogue points at them.
 * UpdateBuses later rewrites those models in place, so the catalogue's pointers stay valid and the
 * next bus created uses the new data.
 */
#include "game/driving/DrivingAssets.h"

#include "game/driving/BusPrefab.h"

namespace brellow {

DrivingAssets::DrivingAssets(const DrivingData& data, const engine::AnimationSet* busAnimations) : roadConfig(data.roadConfig) {
    acceleration.roadConfig = &roadConfig;
    boost.roadConfig = &roadConfig;
    brake.roadConfig = &roadConfig;
    brake.speed = data.brakeCurve;
    stop.roadConfig = &roadConfig;

    for (const BehaviourType type : data.behaviours) {
        BusBehaviour* behaviour = nullptr;
        switch (type) {
            case BehaviourType::Acceleration: behaviour = &acceleration; break;
            case BehaviourType::Boost: behaviour = &boost; break;
            case BehaviourType::Stop: behaviour = &stop; break;
            case BehaviourType::Brake: behaviour = &brake; break;
        }
        busBehaviourManager.roadBehaviourData.push_back({type, behaviour});
    }

    createVehicle.roadConfig = &roadConfig;
    UpdateBuses(data, busAnimations);
    for (std::size_t i = 0; i < data.buses.size() && i < vehicles.size(); ++i) {
        createVehicle.GetVehicle.push_back({data.buses[i].type, &vehicles[i]});
    }
}

void DrivingAssets::UpdateBuses(const DrivingData& data, const engine::AnimationSet* busAnimations) {
    for (std::size_t i = 0; i < data.buses.size() && i < vehicles.size(); ++i) {
        vehicles[i] = data.buses[i].figures;
        // The assignment above replaces the whole entry, template included, so the template has to
        // be built after it.
        vehicles[i].vehicle = MakeBusPrefab(data.buses[i].look, &roadConfig, &busBehaviourManager, busAnimations);
    }
}

void DrivingAssets::AttachScene(engine::Scene& scene) {
    busBehaviourManager.scene = &scene;
    createVehicle.scene = &scene;
}

}  // namespace brellow
