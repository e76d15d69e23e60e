/*
 * These tests check when trigger volumes report that two objects have begun to overlap. A test
 * moves an object, runs a frame long enough for a fixed step, and reads the EnterLog components,
 * which collect the objects passed to OnTriggerEnter. An overlap is reported once to both sides
 * and again only after it has been broken. Positions set between frames have no effect on the logs
 * until the next fixed step.
 */
#include "engine/Engine.h"

#include "SceneSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;
using engine::TriggerVolume;
using engine::Vec3;

/// Keeps the objects that entered.
class EnterLog : public Component {
public:
    // Holds bare pointers, compared by identity. An entry may outlive its object, as after
    // Destroy, so it must not be dereferenced without knowing the object still exists.
    std::vector<GameObject*> entered;

protected:
    void OnTriggerEnter(GameObject& other) override { entered.push_back(&other); }
};

// The member order matters: the scene must exist before MakeUnitBox uses it, and both objects must
// have their EnterLog before the references to the logs are bound.
struct Pair {
    Scene scene;
    GameObject& bus = MakeUnitBox("bus", {0, 0, 0});
    GameObject& station = MakeUnitBox("station", {10, 0, 0});
    EnterLog& busLog = *bus.GetComponent<EnterLog>();
    EnterLog& stationLog = *station.GetComponent<EnterLog>();

    GameObject& MakeUnitBox(const char* name, Vec3 at) {
        GameObject& o = scene.CreateObject(name);
        o.transform().localPosition = at;
        // A cube of edge 1 centred on the object. Two of these meet when their centres are at most
        // 1 apart along each axis, so the bus overlaps the station for x from 9 to 11.
        o.AddComponent<TriggerVolume>(Vec3{}, Vec3{1, 1, 1});
        o.AddComponent<EnterLog>();
        return o;
    }
    /// Moves the bus, then runs one frame of exactly one fixed step.
    void StepAt(float x) {
        bus.transform().localPosition.x = x;
        scene.RunFrame(0.02);
    }
};

TEST(TriggerVolume, OneEnterPerEntryToBothObjects) {
    Pair p;
    p.StepAt(5);
    EXPECT_TRUE(p.busLog.entered.empty());
    p.StepAt(9.5f);
    EXPECT_EQ(p.busLog.entered, (std::vector<GameObject*>{&p.station}));
    EXPECT_EQ(p.stationLog.entered, (std::vector<GameObject*>{&p.bus}));

    for (const float x : {10.0f, 10.4f, 9.6f}) p.StepAt(x);
    EXPECT_EQ(p.busLog.entered.size(), 1u) << "staying inside sends nothing more";

    // At 12 the centres are 2 apart, which ends the overlap and makes the return to 10 a fresh
    // entry.
    p.StepAt(12);
    p.StepAt(10);
    EXPECT_EQ(p.busLog.entered.size(), 2u) << "leaving and coming back is a new entry";
    EXPECT_EQ(p.stationLog.entered.size(), 2u);
}

// Contact counts as overlap, so an offset of exactly 1 enters and 1.01 does not. Under a parent
// scaled by 2, box a reaches 1 from its centre and b still 0.5, which moves the limit to 1.5.
TEST(TriggerVolume, BoxesThatTouchOverlap) {
    struct Case {
        Vec3 offset;
        float parentScale;
        bool enters;
    };
    const Case cases[] = {
        {{0.99f, 0, 0}, 1, true},  {{1.0f, 0, 0}, 1, true},  {{1.01f, 0, 0}, 1, false},
        {{0, 1.01f, 0}, 1, false}, {{0, 0, -1.01f}, 1, false}, {{0.5f, 0.5f, 0.5f}, 1, true},
        {{1.49f, 0, 0}, 2, true},  {{1.51f, 0, 0}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y << ", " << c.offset.z << " scale "
                                        << c.parentScale);
        Scene scene;
        GameObject& holder = scene.CreateObject("holder");
        // The scale sits on the parent, so the case holds only if the volume uses its world size,
        // not its local one.
        holder.transform().localScale = {c.parentScale, c.parentScale, c.parentScale};
        GameObject& a = scene.CreateObject("a", &holder);
        a.AddComponent<TriggerVolume>(Vec3{}, Vec3{1, 1, 1});
        auto& log = a.AddComponent<EnterLog>();
        GameObject& b = scene.CreateObject("b");
        b.transform().localPosition = c.offset;
        b.AddComponent<TriggerVolume>(Vec3{}, Vec3{1, 1, 1});
        scene.RunFrame(0.02);
        EXPECT_EQ(log.entered.size(), c.enters ? 1u : 0u);
    }
}

// The two frames of 0.01 add up to one fixed step of 0.02. The overlap exists from the start but
// is reported in the second frame.
TEST(TriggerVolume, EntriesAreSeenInFixedStepsOnly) {
    Pair p;
    p.bus.transform().localPosition.x = 10;
    p.scene.RunFrame(0.01);
    EXPECT_TRUE(p.busLog.entered.empty()) << "a frame without a fixed step";
    p.scene.RunFrame(0.01);
    EXPECT_EQ(p.busLog.entered.size(), 1u);
}

// Deactivation ends the overlap without reporting anything. Once active again, the station counts
// as a new entry, although neither object has moved.
TEST(TriggerVolume, ReactivatedInsideEntersAgain) {
    Pair p;
    p.StepAt(10);
    p.station.SetActive(false);
    p.StepAt(10);
    EXPECT_EQ(p.busLog.entered.size(), 1u) << "an inactive volume is not seen";
    p.station.SetActive(true);
    p.StepAt(10);
    EXPECT_EQ(p.busLog.entered.size(), 2u);
}

TEST(TriggerVolume, VolumesOfOneObjectDoNotMeet) {
    Pair p;
    // Encloses the bus's own unit box completely, yet reaches just 1.5 from the centre, far short
    // of the station at 10.
    p.bus.AddComponent<TriggerVolume>(Vec3{}, Vec3{3, 3, 3});
    p.StepAt(0);
    EXPECT_TRUE(p.busLog.entered.empty());
}

TEST(TriggerVolume, ADestroyedVolumeIsForgotten) {
    Pair p;
    p.StepAt(10);
    p.scene.Destroy(p.station);
    p.StepAt(10);
    p.StepAt(10);
    EXPECT_EQ(p.busLog.entered.size(), 1u);
    // A new box in the same place must count as a new entry, even if it happened to reuse the
    // destroyed object's memory.
    GameObject& next = p.MakeUnitBox("next station", {10, 0, 0});
    p.StepAt(10);
    ASSERT_EQ(p.busLog.entered.size(), 2u);
    EXPECT_EQ(p.busLog.entered.back(), &next);
}

}  // namespace
