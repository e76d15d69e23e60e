// The station a run ends at (chosen by score, never outside the list), its
// placement ahead of the bus, and the saved passenger counts.
#include "game/driving/DrivingRig.h"

#include "game/driving/BusSystem.h"
#include "game/world/Station.h"

#include "engine/GameObject.h"

#include <gtest/gtest.h>

namespace {

// Holds three stations with marks at 100, 200 and 300, a bus standing at x = 50 and a score that
// the tests set directly.
class StationRig : public driving_test::WorldScene {
public:
    StationRig() {
        list.stations.resize(3);
        const int marks[] = {100, 200, 300};
        for (std::size_t i = 0; i < list.stations.size(); ++i) {
            list.stations[i].distance = marks[i];
            // i is captured by value because the prefab is called long after the loop has ended.
            // It goes into the object's name, which lets a test see which station was built.
            list.stations[i].station = [i](engine::Scene& s, engine::GameObject* parent) -> engine::GameObject& {
                return s.CreateObject("Station" + std::to_string(i), parent);
            };
        }
        engine::Scene::BuildScope build(scene);
        auto& flow = Add<brellow::GameStateManager>("Flow");
        busObject = &scene.CreateObject("Bus");
        busObject->transform().localPosition = {50, 0, 0};
        flow.busSystem = &busObject->AddComponent<brellow::BusSystem>();
        score = &Add<brellow::ScoreManager>("Score");
        stations = &Add<brellow::GenerateStations>("Stations");
        stations->stations = &list;
    }

    brellow::StationList list;
    engine::GameObject* busObject = nullptr;
    brellow::ScoreManager* score = nullptr;
    brellow::GenerateStations* stations = nullptr;
};

TEST(GenerateStations, EndsAtTheFirstStationWhoseMarkLiesBeyondTheScore) {
    const std::pair<float, int> cases[] = {
        {0.0f, 0}, {99.9f, 0}, {100.0f, 1}, {199.9f, 1}, {200.0f, 2},
        {300.0f, 2}, {5000.0f, 2},  // past every mark: the last station, never outside the list
    };
    // A station is chosen while the score is below its mark: 99.9 gives station 0, but 100 is no
    // longer below 100 and gives station 1. A new rig per case keeps an earlier station out of the
    // scene.
    for (const auto& [score, expected] : cases) {
        StationRig rig;
        rig.score->score = score;
        rig.stations->GenerateLastStation();
        EXPECT_EQ(rig.stations->stationCross, expected) << score;
        // An assertion that stops the test, since the lines below use the pointer.
        ASSERT_NE(rig.stations->lastStation, nullptr);
        EXPECT_EQ(rig.stations->lastStation->name(), "Station" + std::to_string(expected));
        const engine::Vec3 at = rig.stations->lastStation->transform().position();
        // 16 units ahead of the bus at x = 50. The height and depth are the same for every score.
        EXPECT_FLOAT_EQ(at.x, 66.0f);
        EXPECT_FLOAT_EQ(at.y, 1.4f);
        EXPECT_FLOAT_EQ(at.z, 2.8f);
    }
}

TEST(GenerateStations, ResetLeavesNoStationOnTheRoad) {
    StationRig rig;
    // 150 lies between the marks 100 and 200, so station 1 is built and stationCross is not
    // already 0 before the reset.
    rig.score->score = 150.0f;
    rig.stations->GenerateLastStation();
    rig.stations->ResetStations();
    // The scene is searched after one more frame, so that a removal put off until the tick has
    // taken place.
    rig.Frames(1);
    EXPECT_EQ(rig.stations->lastStation, nullptr);
    EXPECT_EQ(rig.stations->stationCross, 0);
    EXPECT_EQ(rig.scene.Find("Station1"), nullptr);
}

TEST(Station, DeliveriesAddUpAndSurviveARestart) {
    // The stations below are not part of this scene. It is here for its store, the one that
    // EncryptedPrefs reads and writes.
    driving_test::WorldScene game;
    brellow::Station station;
    station.IncreasePassenger(2, 3);
    station.IncreasePassenger(2, 3);
    EXPECT_EQ(brellow::EncryptedPrefs::GetInt("PassengerAtThisStation2"), 6);

    // A new object has no count in memory from the deliveries, so the 6 can come from nothing but
    // the saved value.
    brellow::Station reloaded;
    reloaded.SetPassengerCount(2);
    EXPECT_EQ(reloaded.PassengerCount, 6);
    // Written to the raw store under the same key, past EncryptedPrefs. The result must be 0:
    // neither the edited 60 nor the 6 still held in PassengerCount may remain.
    game.store.SetInt("PassengerAtThisStation2", 60);  // a hand edit fails its check
    reloaded.SetPassengerCount(2);
    EXPECT_EQ(reloaded.PassengerCount, 0);
}

}  // namespace
