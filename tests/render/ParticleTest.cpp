/*
 * Steps the particle simulator by hand, with no window or renderer, and checks which particles are
 * alive after each step. Every test has its own scene and simulator: it attaches a system to an
 * object, switches it with Play or Stop, lets Run advance fixed frames and then reads the
 * simulator's particle list. Expected counts come from the loaded effect definitions, so retuning
 * an effect need not break a test.
 */
#include "ShippedEffects.h"

#include "render/ParticleSimulator.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct ParticleFixture : ::testing::Test {
    void SetUp() override { testing_support::LoadShippedEffects(simulator.effects()); }
    // The name is both the object's and the effect's. The system emits nothing until the test
    // calls Play.
    engine::ParticleSystem& AddSystem(const char* effect) {
        engine::GameObject& object = scene.CreateObject(effect);
        return object.AddComponent<engine::ParticleSystem>(effect);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) simulator.Update(scene, kStep);
    }
    engine::Scene scene;
    render::ParticleSimulator simulator{512};
};

TEST_F(ParticleFixture, ABurstEmitsOncePerPlay) {
    engine::ParticleSystem& burst = AddSystem("burst");
    const int count = simulator.effects().at(simulator.effects().Find("burst")).burst;
    Run(1);
    EXPECT_EQ(simulator.particles().size(), 0u);  // not playing yet
    burst.Play();
    Run(1);
    EXPECT_EQ(static_cast<int>(simulator.particles().size()), count);
    // The burst's particles must outlive these frames and the one after the second Play, about
    // 0.12 seconds in all, or the counts below fall short.
    Run(5);
    EXPECT_EQ(static_cast<int>(simulator.particles().size()), count);  // no more while it plays
    burst.Play();
    Run(1);
    EXPECT_EQ(static_cast<int>(simulator.particles().size()), 2 * count);
}

TEST_F(ParticleFixture, ARateEmitsInProportionToTimeAndStopsOnStop) {
    engine::ParticleSystem& smoke = AddSystem("smoke");
    const engine::ParticleEffect& effect = simulator.effects().at(simulator.effects().Find("smoke"));
    smoke.Play();
    Run(30);  // half a second, shorter than any smoke particle lives
    // At a rate of 25 this is 12.5, cut to 12; the tolerance of 1 below covers the lost fraction.
    const auto expected = static_cast<std::size_t>(effect.rate * 30 * kStep);
    EXPECT_NEAR(static_cast<double>(simulator.particles().size()), static_cast<double>(expected), 1.0);
    smoke.Stop();
    const std::size_t atStop = simulator.particles().size();
    Run(1);
    EXPECT_LE(simulator.particles().size(), atStop);
    // The cast rounds the frame count down, so two more frames carry the last particle past its
    // longest life.
    Run(static_cast<int>(effect.lifetimeMax / kStep) + 2);
    EXPECT_TRUE(simulator.particles().empty());  // all lived out their time
}

TEST_F(ParticleFixture, ThePoolNeverOverflowsAndKeepsItsLiveParticles) {
    engine::ParticleSystem& burst = AddSystem("burst");
    std::size_t most = 0;
    // Forty bursts of 12 would ask for only 480 of the 512 places, so the peak below needs a burst
    // of at least 13.
    for (int i = 0; i < 40; ++i) {
        burst.Play();
        Run(1);
        most = std::max(most, simulator.particles().size());
        EXPECT_LE(static_cast<int>(simulator.particles().size()), simulator.capacity());
    }
    EXPECT_EQ(static_cast<int>(most), simulator.capacity());
}

TEST_F(ParticleFixture, ParticlesTakeTheStartColourAndStayInTheWorldWhenTheEmitterMoves) {
    engine::ParticleSystem& burst = AddSystem("burst");
    burst.startColor = {1, 0.5f, 0, 1};
    burst.Play();
    Run(1);
    ASSERT_FALSE(simulator.particles().empty());
    EXPECT_EQ(simulator.particles()[0].startColor, burst.startColor);
    const engine::Vec3 before = simulator.particles()[0].position;
    burst.transform().localPosition = {100, 0, 0};
    // A step of zero time moves no particle by its own speed, so a changed position could only
    // come from the emitter.
    simulator.Update(scene, 0);
    EXPECT_EQ(simulator.particles()[0].position, before);
}

TEST_F(ParticleFixture, HiddenSystemsStopEmittingAndUnknownEffectsStillShow) {
    engine::ParticleSystem& dust = AddSystem("dust");
    dust.Play();
    // Hidden after Play, so it is the inactive object that must hold the emission back.
    dust.gameObject().SetActive(false);
    Run(30);
    EXPECT_TRUE(simulator.particles().empty());
    // The list was empty just before, so whatever is alive below came from the effect without a
    // definition.
    engine::ParticleSystem& odd = AddSystem("noSuchEffect");
    odd.Play();
    Run(30);
    EXPECT_FALSE(simulator.particles().empty());
}

}  // namespace
