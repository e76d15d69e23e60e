// Which driving behaviour is in force.
#pragma once

#include "game/driving/BehaviourType.h"

#include <vector>

namespace engine {
class Scene;
}

namespace brellow {

class BusBehaviour;

struct RoadBehaviourData {
    BehaviourType behaviourType = BehaviourType::Acceleration;
    BusBehaviour* roadBehaviour = nullptr;
};

class BusBehaviourManager {
public:
    std::vector<RoadBehaviourData> roadBehaviourData;  ///< one entry per type (checked at load)
    RoadBehaviourData currentRoadBehaviour;
    /// Receives a "behaviour" trace event on each change; may be null.
    const engine::Scene* scene = nullptr;

    /// Makes the first entry of that type current and runs its entry (the
    /// previous one gets no notice). A type without an entry changes nothing.
    void ChangeBehaviour(BehaviourType behaviourType);
    /// One fixed step of the current behaviour.
    void Behave(float stepTime);
    [[nodiscard]] BehaviourType GetCurrentBehaviour() const { return currentRoadBehaviour.behaviourType; }
};

}  // namespace brellow
