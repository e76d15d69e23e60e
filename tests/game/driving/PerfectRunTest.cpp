// The shipped buses and stations make a progression: a perfect run of each
// bus with its base gears (every tap in the last frame before the red zone)
// ends one station further along the road than the bus before it.
#include "game/driving/DrivingRig.h"

#include "game/driving/BusSystem.h"
#include "game/driving/DrivingAssets.h"
#include "game/driving/RPMMeter.h"
#include "game/world/WorldData.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using brellow::BehaviourType;
using driving_test::WorldScene;

// Loads the three data files once for all runs. Problems are gathered in one error list, which the
// test must find empty before it relies on any figure.
struct Shipped {
    Shipped() {
        const brellow::data::DataFile buses(BRELLOW_ASSET_DIR "/data", "buses.json", errors);
        const brellow::data::DataFile road(BRELLOW_ASSET_DIR "/data", "road.json", errors);
        const brellow::data::DataFile stationFile(BRELLOW_ASSET_DIR "/data", "stations.json", errors);
        driving = brellow::LoadDrivingData(buses.root(), road.root());
        stations = brellow::LoadStationList(stationFile.root());
    }
    brellow::data::DataErrors errors;
    brellow::DrivingData driving;
    brellow::StationList stations;
};

// What one run leaves behind. The station is a zero-based index, and -1 stands until the run has
// filled it in.
struct RunResult {
    float score = 0;
    int station = -1;
    float topSpeed = 0;
    float scoreAtStation = 0;  ///< when the station is chosen, at speed 25 or less
};

// One run of `bus` in the game's frame order at 60 frames per second.
RunResult PerfectRun(const Shipped& data, brellow::TypeOfVehicle bus, int transmissionUpgrades) {
    WorldScene game;
    // The saved step count has to be in place before the bus is created, because loading a bus
    // adds the saved steps to its base gears.
    brellow::EncryptedPrefs::SetInt("transmissionUpgrade" + std::to_string(static_cast<int>(bus)), transmissionUpgrades);
    brellow::DrivingAssets assets(data.driving);
    // A copy for this run: the shipped data is const, while the station generator takes a pointer
    // to a list it may change. Each run thus starts from the same stations.
    brellow::StationList stations = data.stations;
    assets.AttachScene(game.scene);
    brellow::RPMMeter* rpm = nullptr;
    brellow::GameStateManager* flow = nullptr;
    brellow::GenerateStations* generate = nullptr;
    brellow::InputManager* input = nullptr;
    {
        engine::Scene::BuildScope build(game.scene);
        flow = &game.Add<brellow::GameStateManager>("Flow");
        flow->roadConfig = &assets.roadConfig;
        input = &game.Add<brellow::InputManager>("Input");
        input->busBehaviour = &assets.busBehaviourManager;
        input->roadConfig = &assets.roadConfig;
        input->stopBehaviour = &assets.stop;
        rpm = &game.Add<brellow::RPMMeter>("Gauge");
        rpm->roadConfig = &assets.roadConfig;
        rpm->busBehaviourManager = &assets.busBehaviourManager;
        rpm->blueLine = &game.Add<engine::Image>("Band");
        flow->RPMMeter = rpm;
        game.Add<brellow::ScoreManager>("Score");
        generate = &game.Add<brellow::GenerateStations>("Stations");
        generate->stations = &stations;
    }
    game.Frames(1);
    // Creation sits between two frames: the scene's components have had a frame before the bus
    // arrives, and the bus has one before the run starts.
    assets.createVehicle.Create(bus);
    game.Frames(1);

    brellow::RoadConfig& rc = assets.roadConfig;
    // Clears gear and speed before the start. BusMovementStart must follow, since the loop below
    // takes gear 0 as the end of the run and would not run at all.
    rc.ResetData();
    rpm->StartRPM();
    flow->busSystem->BusMovementStart();

    RunResult result;
    const float step = game.scene.time().fixedDeltaTime;
    // Gear 0 ends the run; 7200 frames, two minutes of play, are the limit for a run that doesn't
    // stop.
    for (int frame = 0; frame < 60 * 120 && rc.currentGear != 0; ++frame) {
        // The band moves only in fixed steps: count the ones the coming frame runs.
        const engine::FrameTime& t = game.scene.time();
        // Takes the time not yet covered by fixed steps, adds the coming frame and counts whole
        // steps. With a step of 0.02, say, and 0.005 left over, a frame of 0.0167 gives 0.0217, so
        // one step. The 1e-9 keeps rounding from losing a step that falls exactly on the frame's
        // end.
        const auto steps = static_cast<float>(std::floor((t.time + driving_test::kFrame - t.fixedTime + 1e-9) / step));
        const bool boost = assets.busBehaviourManager.GetCurrentBehaviour() == BehaviourType::Boost;
        const auto gear = static_cast<float>(rc.currentGear);
        // The fill gained in one fixed step is the gauge's span times the speed gained, over the
        // speed range it covers. In boost at gear 2 with 20 per gear that is 0.36 * 8 / 20 = 0.144
        // a second; in gear one towards 20 it is 0.62 * 8 / 20 = 0.248. These factors must match
        // the gauge and the behaviours.
        const float gain = boost ? 0.36f * 4.0f * gear * step / static_cast<float>(rc.vehicleSpeedValue)
                                 : 0.62f * 8.0f * gear * step / rc.vehicleTargetSpeed;
        // True when the coming frame would carry the band past 0.59 while it is still outside the
        // red zone, which makes this the best moment to tap.
        const bool lastFrameBeforeRed = rpm->blueLine->fillAmount + gain * steps > 0.59f && !brellow::RPMMeter::isRedZone;
        if (input->IsTaskRunning(input->waitForClickInput) && lastFrameBeforeRed) {
            // The press is seen by the one frame that follows, and the release waits for the next
            // pass. Both branches run exactly one frame, so the frame count stays true.
            game.scene.input().PointerPressed({540, 960});
            game.Frames(1);
            game.scene.input().PointerReleased({540, 960});
        } else {
            game.Frames(1);
        }
        EXPECT_NE(assets.busBehaviourManager.GetCurrentBehaviour(), BehaviourType::Brake) << "a missed window";
        result.topSpeed = std::max(result.topSpeed, rc.vehicleCurrentSpeed);
        result.score = brellow::ScoreManager::Instance->score;
        // Overwritten each frame until a last station is set, so it ends up holding the score of
        // the last frame before the choice.
        if (!generate->lastStation) result.scoreAtStation = result.score;
    }
    result.station = generate->stationCross;
    return result;
}

TEST(PerfectRun, EachBusReachesOneStationFurtherThanTheOneBefore) {
    const Shipped data;
    ASSERT_TRUE(data.errors.empty()) << data.errors.Report();
    const int lastStation = static_cast<int>(data.stations.stations.size()) - 1;
    for (int bus = 0; bus < brellow::kVehicleCount; ++bus) {
        const brellow::Vehicles& figures = data.driving.buses[static_cast<std::size_t>(bus)].figures;
        const RunResult base = PerfectRun(data, static_cast<brellow::TypeOfVehicle>(bus), 0);
        // The difference between the highest and the base gear count is the number of steps that
        // buys every gear.
        const RunResult upgraded = PerfectRun(data, static_cast<brellow::TypeOfVehicle>(bus), figures.maxNumberOfGears - figures.numberOfGears);
        std::printf("Bus%02d | %d gears: top %.1f (%d MPH), score %.0f (%.0f at the choice), station %d"
                    " | %d gears: top %.1f, score %.0f (%.0f), station %d\n",
                    bus + 1, figures.numberOfGears, base.topSpeed, static_cast<int>(base.topSpeed) * 2, base.score,
                    base.scoreAtStation, base.station, figures.maxNumberOfGears, upgraded.topSpeed, upgraded.score,
                    upgraded.scoreAtStation, upgraded.station);
        // Bus and station indexes both start at zero, so bus 0 must end at station 0, bus 1 at
        // station 1 and so on. The message adds 1 to match the buses' names.
        EXPECT_EQ(base.station, bus) << "Bus" << bus + 1 << " chose its station at score " << base.scoreAtStation;
        EXPECT_GT(upgraded.station, base.station) << "Bus" << bus + 1 << ": upgrades must take it further";
        EXPECT_LE(upgraded.station, lastStation);
    }
}

}  // namespace
