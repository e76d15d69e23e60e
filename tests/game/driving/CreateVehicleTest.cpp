// Creating the chosen bus: its figures go into RoadConfig, its object is
// built from the designer look and handed to the run lifecycle.
#include "game/driving/DrivingRig.h"

#include "game/driving/BusSystem.h"
#include "game/driving/DrivingAssets.h"
#include "game/presentation/BusAnimationControl.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Particles.h"
#include "engine/TriggerVolume.h"

#include <gtest/gtest.h>

namespace {

using brellow::TypeOfVehicle;

// Loads the shipped buses and road. Faults in either file are collected in errors, which belongs
// to the caller and should be checked before the data is relied on.
brellow::DrivingData ShippedDriving(brellow::data::DataErrors& errors) {
    // The path is joined from adjacent string literals, so BRELLOW_ASSET_DIR has to be a literal
    // and not a variable.
    const brellow::data::DataFile buses(BRELLOW_ASSET_DIR "/data", "buses.json", errors);
    const brellow::data::DataFile road(BRELLOW_ASSET_DIR "/data", "road.json", errors);
    return brellow::LoadDrivingData(buses.root(), road.root());
}

// Holds the shipped driving data, the assets made from it and a run lifecycle in a scene. The
// scene comes from the base class and so exists before the constructor body attaches the assets to
// it.
class VehicleRig : public driving_test::WorldScene {
public:
    VehicleRig() : data(ShippedDriving(errors)), assets(data) {
        assets.AttachScene(scene);
        engine::Scene::BuildScope build(scene);
        flow = &Add<brellow::GameStateManager>("Flow");
        flow->initPosPointsX = {5, 25};
    }
    // The order of these three members matters, because members are initialised as declared:
    // loading data writes to errors, and assets is built from data.
    brellow::data::DataErrors errors;
    brellow::DrivingData data;
    brellow::DrivingAssets assets;
    brellow::GameStateManager* flow = nullptr;
};

TEST(CreateVehicle, BuildsTheChosenBusAndHandsItToTheRunLifecycle) {
    VehicleRig rig;
    ASSERT_TRUE(rig.errors.empty()) << rig.errors.Report();
    rig.Frames(1);
    rig.assets.createVehicle.Create(TypeOfVehicle::Bus08);

    // busNumber counts from 0, so Bus08 is 7 and shares its index with the entry in data.buses.
    EXPECT_EQ(rig.assets.roadConfig.busNumber, 7);
    EXPECT_EQ(rig.assets.roadConfig.vehicleSpeedValue, rig.data.buses[7].figures.baseSpeedValue);
    EXPECT_EQ(rig.assets.createVehicle.currentVehicle.vehicleType, TypeOfVehicle::Bus08);
    // The bus is fetched from the lifecycle object, so the handover is tested along with the
    // building.
    brellow::BusSystem* bus = rig.flow->busSystem;
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->roadConfig, &rig.assets.roadConfig);
    EXPECT_EQ(bus->busBehaviourManager, &rig.assets.busBehaviourManager);
    EXPECT_EQ(bus->wheels.size(), rig.data.buses[7].look.wheelPositions.size());
    // Stops the test if an effect is missing, since the next line dereferences one of them.
    ASSERT_TRUE(bus->smokeParticle && bus->flameParticle && bus->dustParticle);
    EXPECT_EQ(bus->flameParticle->effect, "flame");
    engine::GameObject& object = bus->gameObject();
    EXPECT_NE(object.GetComponent<engine::TriggerVolume>(), nullptr);
    EXPECT_EQ(rig.flow->busAnimationController, object.GetComponent<brellow::BusAnimationControl>());
    ASSERT_NE(object.GetComponent<brellow::BusWithAnim>(), nullptr);
    EXPECT_NE(object.GetComponent<brellow::BusWithAnim>()->busAnimation, nullptr) << "the body, first child, carries the animation";
    EXPECT_NE(object.children().front()->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_FLOAT_EQ(object.transform().position().x, 5.0f) << "level 1 start point";
}

TEST(CreateVehicle, ABusMissingFromTheCatalogueChangesNothing) {
    VehicleRig rig;
    rig.Frames(1);
    // A first, valid choice gives the lifecycle a bus and a bus number that the failed choice
    // could wrongly replace.
    rig.assets.createVehicle.Create(TypeOfVehicle::Bus02);
    brellow::BusSystem* before = rig.flow->busSystem;
    // The catalogue is in bus order, so removing the last entry removes Bus10.
    rig.assets.createVehicle.GetVehicle.pop_back();  // no Bus10 any more
    rig.assets.createVehicle.Create(TypeOfVehicle::Bus10);
    EXPECT_EQ(rig.flow->busSystem, before);
    // Still the index of Bus02: the failed call left the figures alone as well as the bus object.
    EXPECT_EQ(rig.assets.roadConfig.busNumber, 1);
}

}  // namespace
