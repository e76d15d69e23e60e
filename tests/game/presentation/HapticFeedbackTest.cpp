/*
 * Checks which feedback types make the bound vibration service pulse, and how strongly.
 * HapticFeedback keeps its service and its vibrator in static state, so a test binds the fixture's
 * LocalVibration, calls Generate and reads the counters, and the fixture unbinds afterwards.
 */
#include "game/presentation/HapticFeedback.h"

#include "platform/services/LocalVibration.h"

#include <gtest/gtest.h>

namespace {

using brellow::HapticFeedback;
using brellow::UIFeedbackType;

class HapticFeedbackTest : public ::testing::Test {
protected:
    // The static binding would outlive the vibration member it points to. The test without a
    // service also expects a null vibrator without binding anything first, so it relies on this
    // reset after other tests.
    void TearDown() override { HapticFeedback::Bind(nullptr); }
    platform::LocalVibration vibration;
};

TEST_F(HapticFeedbackTest, ImpactsPulseForTenMillisecondsAtTheirStrength) {
    HapticFeedback::Bind(&vibration);
    struct Case {
        UIFeedbackType type;
        int amplitude;  // 0: no pulse
    };
    const Case cases[] = {
        {UIFeedbackType::ImpactLight, 160}, {UIFeedbackType::ImpactMedium, 210}, {UIFeedbackType::ImpactHeavy, 255},
        {UIFeedbackType::Selection, 0},     {UIFeedbackType::Success, 0},        {UIFeedbackType::Warning, 0},
        {UIFeedbackType::Error, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The pulse counter runs on across the cases, so each one is judged by its difference.
        const int before = vibration.pulses();
        HapticFeedback::Generate(c.type);
        EXPECT_EQ(vibration.pulses() - before, c.amplitude ? 1 : 0);
        if (c.amplitude) {
            EXPECT_EQ(vibration.lastMilliseconds(), 10);
            EXPECT_EQ(vibration.lastAmplitude(), c.amplitude);
        }
    }
}

TEST_F(HapticFeedbackTest, WithoutANativeServiceNothingHappensEveryTime) {
    // Repeated calls show that an attempt without a service leaves no vibrator behind.
    for (int i = 0; i < 3; ++i) {
        HapticFeedback::Generate(UIFeedbackType::ImpactHeavy);
        EXPECT_EQ(HapticFeedback::vibrator, nullptr);
    }
    // The test is repeated on each call: a service bound later is used.
    HapticFeedback::Bind(&vibration);
    HapticFeedback::Generate(UIFeedbackType::ImpactHeavy);
    EXPECT_EQ(vibration.pulses(), 1);
}

// Creating the vibrator does not depend on the type asking for a pulse: Selection gets one but
// stays silent.
TEST_F(HapticFeedbackTest, SelectionCreatesTheVibratorWithoutAPulse) {
    HapticFeedback::Bind(&vibration);
    HapticFeedback::Generate(UIFeedbackType::Selection);
    EXPECT_NE(HapticFeedback::vibrator, nullptr);
    EXPECT_EQ(vibration.pulses(), 0);
}

}  // namespace
