/*
 * Builds a bus object tree from a designer look. MakeBusPrefab returns a function that holds its
 * own copy of the look and the shared pointers; each call creates a new bus with body, wheels and
 * effects, and hands BusSystem pointers to the parts it later drives.
 */
#include "game/driving/BusPrefab.h"

#include "game/driving/BusSystem.h"
#include "game/presentation/BusAnimationControl.h"
#include "engine/MeshRenderer.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/TriggerVolume.h"

#include <string>

namespace brellow {

namespace {

// The effect is a child of the bus placed in local coordinates, so it travels with the bus.
engine::ParticleSystem& AddEffect(engine::Scene& scene, engine::GameObject& bus, const char* name, engine::Vec3 at,
                                  const std::string& effect) {
    engine::GameObject& object = scene.CreateObject(name, &bus);
    object.transform().localPosition = at;
    return object.AddComponent<engine::ParticleSystem>(effect);
}

// A kind without a case here leaves the bus with no animation control.
void AddAnimationControl(engine::GameObject& bus, BusAnimationKind kind) {
    switch (kind) {
        case BusAnimationKind::BusWithAnim: bus.AddComponent<BusWithAnim>(); return;
        case BusAnimationKind::BusWithoutAnim: bus.AddComponent<BusWithoutAnim>(); return;
        case BusAnimationKind::BusWithoutBusUpAnim: bus.AddComponent<BusWithoutBusUpAnim>(); return;
    }
}

}  // namespace

engine::Scene::Prefab MakeBusPrefab(const BusLook& look, RoadConfig* roadConfig, BusBehaviourManager* busBehaviourManager,
                                    const engine::AnimationSet* animations) {
    return [look, roadConfig, busBehaviourManager, animations](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        engine::GameObject& bus = scene.CreateObject("Bus", parent);

        // The animation controls animate the first child: the body.
        engine::GameObject& body = scene.CreateObject("Body", &bus);
        body.AddComponent<engine::MeshRenderer>(look.body);
        body.AddComponent<engine::Animator>(animations);

        // BusSystem::OnEnable reads none of the fields filled in below, so they may be set after
        // the component is added.
        BusSystem& system = bus.AddComponent<BusSystem>();
        system.roadConfig = roadConfig;
        system.busBehaviourManager = busBehaviourManager;
        // Diameter in x and y and width in z put the axle along z, the axis BusSystem::LateTick
        // spins the wheels around.
        const engine::MeshPart tyre{engine::MeshShape::Cylinder, {look.wheelDiameter, look.wheelDiameter, look.wheelWidth}, {}, look.wheelColor};
        for (std::size_t i = 0; i < look.wheelPositions.size(); ++i) {
            engine::GameObject& wheel = scene.CreateObject("Wheel" + std::to_string(i), &bus);
            wheel.transform().localPosition = look.wheelPositions[i];
            wheel.AddComponent<engine::MeshRenderer>(std::vector<engine::MeshPart>{tyre});
            // LateTick uses these pointers unchecked, so a wheel must live as long as the bus
            // keeps it in the list.
            system.wheels.push_back(&wheel);
        }
        // Smoke and flame share the exhaust point; dust has a place of its own.
        system.smokeParticle = &AddEffect(scene, bus, "Smoke", look.exhaust, look.smokeEffect);
        system.flameParticle = &AddEffect(scene, bus, "Flame", look.exhaust, look.flameEffect);
        system.dustParticle = &AddEffect(scene, bus, "Dust", look.dust, look.dustEffect);

        bus.AddComponent<engine::TriggerVolume>(look.triggerCenter, look.triggerSize);
        // Comes after the body is in place as first child, the one the control animates.
        AddAnimationControl(bus, look.animation);
        return bus;
    };
}

}  // namespace brellow
