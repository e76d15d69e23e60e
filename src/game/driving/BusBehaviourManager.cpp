/*
 * Picks a behaviour from the table by type and passes fixed steps on to it; a current entry
 * without a behaviour ignores them.
 */
#include "game/driving/BusBehaviourManager.h"

#include "game/driving/BusBehaviour.h"

#include "engine/Scene.h"

namespace brellow {

void BusBehaviourManager::ChangeBehaviour(BehaviourType behaviourType) {
    for (const RoadBehaviourData& entry : roadBehaviourData) {
        if (entry.behaviourType != behaviourType) continue;
        // Set before the entry hook runs, so GetCurrentBehaviour already gives the new type inside
        // it.
        currentRoadBehaviour = entry;
        if (scene) scene->Record("behaviour", ToString(behaviourType));
        if (entry.roadBehaviour) entry.roadBehaviour->OnBehaviourEnter();
        return;
    }
}

void BusBehaviourManager::Behave(float stepTime) {
    if (currentRoadBehaviour.roadBehaviour) currentRoadBehaviour.roadBehaviour->Behave(stepTime);
}

}  // namespace brellow
