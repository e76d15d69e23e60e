/*
 * Finds a bus model in the catalogue by its type, loads its figures into RoadConfig, and only then
 * instantiates its template and passes the new object to the run flow.
 */
#include "game/driving/CreateVehicle.h"

#include "game/driving/RoadConfig.h"
#include "game/flow/GameStateManager.h"
#include "game/presentation/SoundManager.h"

#include "engine/Scene.h"

namespace brellow {

void CreateVehicle::Create(TypeOfVehicle vehicle) {
    const VehicleList* entry = nullptr;
    for (const VehicleList& candidate : GetVehicle) {
        if (candidate.vehicleType == vehicle) {
            entry = &candidate;
            break;
        }
    }
    if (!entry || !entry->vehicles || !roadConfig || !scene) return;
    currentVehicle = *entry;

    // Loaded before Instantiate, so the new bus's components can find the chosen model's figures
    // from their first moment.
    roadConfig->SetData(entry->vehicleType, *entry->vehicles);
    engine::GameObject& bus = scene->Instantiate(entry->vehicles->vehicle);
    if (GameStateManager* flow = GameStateManager::Instance) flow->SetBusReference(&bus);
    if (SoundManager* sound = SoundManager::Instance) sound->SetBusAudios(vehicle);
}

}  // namespace brellow
