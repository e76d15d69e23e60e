// The engine's preconditions stop a build with tests at the misuse, naming it.
#include "engine/Engine.h"

#include <gtest/gtest.h>

namespace {

TEST(EnginePreconditionsDeathTest, MisuseStopsAtOnceAndSaysWhat) {
    // This style runs the test binary afresh for a death statement instead of just forking, so
    // threads that already exist cannot upset it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text is matched as a pattern against the dying child's stderr, so the process must both
    // end and name the misuse.
    EXPECT_DEATH(
        {
            engine::Scene scene;
            engine::Scene::BuildScope scope(scene);
            scene.RunFrame(0.02);
        },
        "no frame runs while a build scope is open");
    EXPECT_DEATH(
        {
            engine::Scene one;
            engine::Scene other;
            engine::GameObject& parent = one.CreateObject("parent");
            other.CreateObject("child", &parent);
        },
        "a parent belongs to the scene its children are made in");
    EXPECT_DEATH(
        {
            engine::Scene one;
            engine::Scene other;
            other.Destroy(one.CreateObject("object"));
        },
        "an object is destroyed by its own scene");
}

}  // namespace
