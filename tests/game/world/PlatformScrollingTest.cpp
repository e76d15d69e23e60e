// Road recycling: one segment per late tick, strictly more than 20 units
// behind the bus, in child order around the ring; reset to the loaded layout.
#include "game/driving/DrivingRig.h"

#include "game/driving/BusSystem.h"
#include "game/world/PlatformData.h"
#include "game/world/PlatformScrolling.h"

#include "engine/GameObject.h"

#include <gtest/gtest.h>

namespace {

// Builds a road of equal segments and a bus that the test moves by hand. Nothing here drives the
// bus, so the distance to a segment is exactly what BusAt sets.
class RoadRig : public driving_test::WorldScene {
public:
    explicit RoadRig(int segments) {
        engine::Scene::BuildScope build(scene);
        auto& flow = Add<brellow::GameStateManager>("Flow");
        busObject = &scene.CreateObject("Bus");
        flow.busSystem = &busObject->AddComponent<brellow::BusSystem>();
        engine::GameObject& road = scene.CreateObject("Road");
        for (int i = 0; i < segments; ++i) {
            engine::GameObject& segment = scene.CreateObject("Segment" + std::to_string(i), &road);
            // Segments start at x = 0, 20, 40 and so on. OffsetValue below matches this spacing,
            // which keeps recycled segments on the same 20-unit grid.
            segment.transform().localPosition = {20.0f * static_cast<float>(i), 0, 0};
            segment.AddComponent<brellow::PlatformData>().OffsetValue = 20;
        }
        scrolling = &road.AddComponent<brellow::PlatformScrolling>();
        road.AddComponent<brellow::AutoNextPlaformSetter>().SetParent();
        roadObject = &road;
    }

    // Reads the world position by child index. Recycling moves a segment without changing its
    // place among the children, so an index means the same segment throughout a test.
    [[nodiscard]] float X(int child) const { return roadObject->children()[static_cast<std::size_t>(child)]->transform().position().x; }
    void BusAt(float x) { busObject->transform().SetPosition({x, 0, 0}); }

    engine::GameObject* busObject = nullptr;
    engine::GameObject* roadObject = nullptr;
    brellow::PlatformScrolling* scrolling = nullptr;
};

TEST(PlatformScrolling, RecyclesOnlyWhenStrictlyMoreThan20Behind) {
    // At 20 the distance to child 0 is exactly 20 and it stays. At 20.001 it moves one spacing
    // beyond the last segment, from 0 to 80 + 20 = 100.
    const std::pair<float, float> cases[] = {{20.0f, 0.0f}, {20.001f, 100.0f}};  // bus x, child 0's x after the tick
    for (const auto& [busX, expected] : cases) {
        RoadRig rig(5);
        rig.Frames(1);
        rig.scrolling->PlatformStart();
        rig.BusAt(busX);
        rig.Frames(1);
        EXPECT_FLOAT_EQ(rig.X(0), expected) << busX;
    }
}

TEST(PlatformScrolling, OneSegmentPerTickInChildOrderAroundTheRing) {
    RoadRig rig(5);
    rig.Frames(1);
    rig.scrolling->PlatformStart();
    rig.BusAt(65.0f);  // children 0, 1 and 2 (x 0, 20, 40) lie behind 45
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.X(0), 100.0f);
    EXPECT_FLOAT_EQ(rig.X(1), 20.0f);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.X(1), 120.0f);
    EXPECT_FLOAT_EQ(rig.X(2), 40.0f);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.X(2), 140.0f);
    // Child 3 at x = 60 is not behind 45, so this tick moves nothing and the index waits at 3.
    rig.Frames(1);
    EXPECT_EQ(rig.scrolling->currentPlatformNumber, 3);

    // Far enough ahead that distance no longer holds anything back, so each tick recycles one
    // segment and the index wraps from 4 to 0.
    rig.BusAt(1000.0f);
    rig.Frames(3);  // children 3, 4, then 0 again: the sixth recycling
    EXPECT_FLOAT_EQ(rig.X(3), 160.0f);
    EXPECT_FLOAT_EQ(rig.X(4), 180.0f);
    EXPECT_FLOAT_EQ(rig.X(0), 200.0f);
    EXPECT_EQ(rig.scrolling->currentPlatformNumber, 1);
}

TEST(PlatformScrolling, ResetPutsTheLoadedLayoutBack) {
    RoadRig rig(5);
    rig.Frames(1);
    rig.scrolling->PlatformStart();
    rig.BusAt(500.0f);
    // Seven ticks go once around the five segments and two further, so both the positions and the
    // index differ from the start when the reset comes.
    rig.Frames(7);
    rig.scrolling->PlatformEnd();
    rig.scrolling->ResetStations();
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(rig.X(i), 20.0f * static_cast<float>(i)) << i;
    EXPECT_EQ(rig.scrolling->currentPlatformNumber, 0);
}

// With one segment the last in the ring is also the one to move, so it lands 20 ahead of its own
// position: 0 to 20, then 20 to 40.
TEST(PlatformScrolling, ASingleSegmentFollowsItself) {
    RoadRig rig(1);
    rig.Frames(1);
    rig.scrolling->PlatformStart();
    rig.BusAt(21.0f);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.X(0), 20.0f);
    rig.BusAt(41.0f);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.X(0), 40.0f);
}

}  // namespace
