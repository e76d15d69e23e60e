// Small scenes for the driving and world tests: a tick dispatcher, a memory
// store behind the protected prefs, a trace, and the driving assets wired as
// the scene builder wires them. Singletons left by other tests' scenes are
// cleared first (a scene torn down without Quit leaves them dangling), and
// each rig quits its scene when it goes.
#pragma once

#include "game/core/GameSingletons.h"
#include "game/core/EncryptedPrefs.h"
#include "game/core/ProcessingUpdate.h"
#include "game/driving/BusBehaviour.h"
#include "game/driving/BusBehaviourManager.h"
#include "game/driving/InputManager.h"
#include "game/driving/RoadConfig.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/ViewController.h"
#include "game/presentation/CameraMovement.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/services/AppEventAnalytics.h"
#include "game/services/ProgressionAnalytics.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/ScoreManager.h"

#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Random.h"
#include "platform/memory/MemoryPreferenceStore.h"

#include <cstdio>
#include <string>
#include <vector>

namespace driving_test {

using game_test::ClearSingletons;

inline constexpr double kFrame = 1.0 / 60.0;

/// Trace events as "kind:name" or "kind:name=value".
class Recorder final : public engine::EventRecorder {
public:
    void Record(std::string_view kind, std::string_view name) override { events.push_back(std::string(kind) + ":" + std::string(name)); }
    void Record(std::string_view kind, std::string_view name, double value) override {
        char number[32];
        std::snprintf(number, sizeof number, "%g", value);
        events.push_back(std::string(kind) + ":" + std::string(name) + "=" + number);
    }
    [[nodiscard]] int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event;
        return n;
    }
    std::vector<std::string> events;
};

/// A scene with the tick dispatcher and the protected store.
class WorldScene {
public:
    WorldScene() {
        ClearSingletons();
        brellow::EncryptedPrefs::Bind(&store, &random, &brellow::PrefsKeys::Defaults());
        scene.CreateObject("Loop").AddComponent<brellow::ProcessingUpdate>();
    }
    ~WorldScene() {
        scene.Quit();  // OnDestroy clears the instances and the dispatcher
        ClearSingletons();
        brellow::EncryptedPrefs::Bind(nullptr, nullptr, nullptr);
    }
    WorldScene(const WorldScene&) = delete;
    WorldScene& operator=(const WorldScene&) = delete;

    template <typename T>
    T& Add(const char* name) {
        return scene.CreateObject(name).AddComponent<T>();
    }
    void Frames(int n, double delta = kFrame) {
        for (int i = 0; i < n; ++i) scene.RunFrame(delta);
    }

    platform::MemoryPreferenceStore store;
    engine::Random random{20261223};
    Recorder recorder;
    engine::Scene scene{engine::Services{&store, nullptr, &random, nullptr, &recorder, nullptr}};
};

/// RoadConfig, the four behaviours and their manager, and the gear input.
class DrivingRig : public WorldScene {
public:
    explicit DrivingRig(int speedValue = 20, int gears = 5) {
        rc.vehicleSpeedValue = speedValue;
        rc.numberOfGears = gears;
        rc.maxNumberOfGears = gears;
        for (brellow::RoadConfig** slot : {&acceleration.roadConfig, &boost.roadConfig, &brake.roadConfig, &stop.roadConfig}) *slot = &rc;
        brake.speed = engine::Curve({{0, 1, 0, 0}});
        manager.roadBehaviourData = {{brellow::BehaviourType::Acceleration, &acceleration},
                                     {brellow::BehaviourType::Boost, &boost},
                                     {brellow::BehaviourType::Stop, &stop},
                                     {brellow::BehaviourType::Brake, &brake}};
        manager.scene = &scene;
        engine::Scene::BuildScope build(scene);
        input = &Add<brellow::InputManager>("Input");
        input->busBehaviour = &manager;
        input->roadConfig = &rc;
        input->stopBehaviour = &stop;
    }

    /// One frame in which the pointer goes down.
    void TapFrame() {
        scene.input().PointerPressed({540, 960});
        scene.RunFrame(kFrame);
        scene.input().PointerReleased({540, 960});
    }

    brellow::RoadConfig rc;
    brellow::Acceleration acceleration;
    brellow::Boost boost;
    brellow::Brake brake;
    brellow::Stop stop;
    brellow::BusBehaviourManager manager;
    brellow::InputManager* input = nullptr;
};

}  // namespace driving_test
