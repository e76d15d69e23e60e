// The template of a bus object, built from its designer look:
//   Bus (BusSystem, TriggerVolume, BusAnimationControl variant)
//     Body (MeshRenderer, Animator)  first child: the animated model
//     Wheel0..n (MeshRenderer)
//     Smoke, Flame, Dust (ParticleSystem)
#pragma once

#include "game/driving/DrivingData.h"

#include "engine/Scene.h"

namespace engine {
struct AnimationSet;
}

namespace brellow {

class BusBehaviourManager;
class RoadConfig;

/// The look is copied; the pointers must outlive every bus built. `animations`
/// (the bus model's tweens) may be null.
[[nodiscard]] engine::Scene::Prefab MakeBusPrefab(const BusLook& look, RoadConfig* roadConfig,
                                                  BusBehaviourManager* busBehaviourManager,
                                                  const engine::AnimationSet* animations);

}  // namespace brellow
