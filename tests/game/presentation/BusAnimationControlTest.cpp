/*
 * Checks which animator triggers each kind of bus fires for going up and for a gear change, and
 * when the control looks for its animator. The animator sits on a child of the bus, and the tests
 * read its trigger count and the last trigger's name.
 */
#include "game/presentation/BusAnimationControl.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using brellow::BusAnimationControl;

// The function adds the variant to a bus and returns it as the base type, so one loop can drive
// all three through the same calls.
struct Case {
    const char* variant;
    std::function<BusAnimationControl&(engine::GameObject&)> add;
    int busUpTriggers;       // after PlayBusUp
    int gearChangeTriggers;  // after PlayGearChange
};

TEST(BusAnimationControlTest, EachVariantFiresOnlyItsOwnTriggers) {
    const std::vector<Case> cases = {
        {"BusWithAnim", [](engine::GameObject& o) -> BusAnimationControl& { return o.AddComponent<brellow::BusWithAnim>(); }, 1, 1},
        {"BusWithoutAnim", [](engine::GameObject& o) -> BusAnimationControl& { return o.AddComponent<brellow::BusWithoutAnim>(); }, 0, 0},
        {"BusWithoutBusUpAnim",
         [](engine::GameObject& o) -> BusAnimationControl& { return o.AddComponent<brellow::BusWithoutBusUpAnim>(); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        engine::Scene scene;
        engine::GameObject& bus = scene.CreateObject("Bus");
        // The model is added before the control, so the control can find it as soon as it is
        // attached.
        engine::Animator& model = scene.CreateObject("Model", &bus).AddComponent<engine::Animator>();
        BusAnimationControl& control = c.add(bus);

        control.PlayBusUp();
        EXPECT_EQ(model.triggerCount(), c.busUpTriggers);
        if (c.busUpTriggers) {
            EXPECT_EQ(model.lastTrigger(), "BusUp");
        }
        control.PlayGearChange();
        // The count keeps adding up over both calls: 1 + 1 = 2 for the full variant, 0 + 1 = 1 for
        // the one without the bus-up animation.
        EXPECT_EQ(model.triggerCount(), c.busUpTriggers + c.gearChangeTriggers);
        if (c.gearChangeTriggers) {
            EXPECT_EQ(model.lastTrigger(), "GearChange");
        }
    }
}

TEST(BusAnimationControlTest, FindsTheAnimationAgainEachTimeItIsEnabled) {
    engine::Scene scene;
    engine::GameObject& bus = scene.CreateObject("Bus");
    auto& control = bus.AddComponent<brellow::BusWithAnim>();
    EXPECT_EQ(control.busAnimation, nullptr);  // no child yet: nothing to fire, and no crash
    control.PlayGearChange();

    engine::Animator& model = scene.CreateObject("Model", &bus).AddComponent<engine::Animator>();
    // The model came after the control was enabled, so the control does not know it yet. Switching
    // the bus off and on makes it search again.
    bus.SetActive(false);
    bus.SetActive(true);
    EXPECT_EQ(control.busAnimation, &model);
}

}  // namespace
