#include "render/ParticleEffects.h"
#include "render/ParticleSimulator.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct ParticleFixture : ::testing::Test {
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
    Run(5);
    EXPECT_EQ(static_cast<int>(simulator.particles().size()), count);  // no more while it plays
    burst.Play();
    Run(1);
    EXPECT_EQ(static_cast<int>(simulator.particles().size()), 2 * count);
}

TEST_F(ParticleFixture, ARateEmitsInProportionToTimeAndStopsOnStop) {
    engine::ParticleSystem& smoke = AddSystem("smoke");
    const render::ParticleEffect& effect = simulator.effects().at(simulator.effects().Find("smoke"));
    smoke.Play();
    Run(30);  // half a second, shorter than any smoke particle lives
    const auto expected = static_cast<std::size_t>(effect.rate * 30 * kStep);
    EXPECT_NEAR(static_cast<double>(simulator.particles().size()), static_cast<double>(expected), 1.0);
    smoke.Stop();
    const std::size_t atStop = simulator.particles().size();
    Run(1);
    EXPECT_LE(simulator.particles().size(), atStop);
    Run(static_cast<int>(effect.lifetimeMax / kStep) + 2);
    EXPECT_TRUE(simulator.particles().empty());  // all lived out their time
}

TEST_F(ParticleFixture, ThePoolNeverOverflowsAndKeepsItsLiveParticles) {
    engine::ParticleSystem& burst = AddSystem("burst");
    std::size_t most = 0;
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
    simulator.Update(scene, 0);
    EXPECT_EQ(simulator.particles()[0].position, before);
}

TEST_F(ParticleFixture, HiddenSystemsStopEmittingAndUnknownEffectsStillShow) {
    engine::ParticleSystem& dust = AddSystem("dust");
    dust.Play();
    dust.gameObject().SetActive(false);
    Run(30);
    EXPECT_TRUE(simulator.particles().empty());
    engine::ParticleSystem& odd = AddSystem("noSuchEffect");
    odd.Play();
    Run(30);
    EXPECT_FALSE(simulator.particles().empty());
}

TEST(ParticleEffects, HasTheBuiltInEffectsTheGameNames) {
    const render::ParticleEffects effects;
    for (const char* name : {"dust", "flame", "smoke", "burst", "speedLines"}) EXPECT_TRUE(effects.Has(name)) << name;
    EXPECT_FALSE(effects.Has("noSuchEffect"));
    EXPECT_FALSE(effects.Has(""));
}

TEST(ParticleEffects, ATableChangesTheFieldsItGivesAndAddsNewEffects) {
    render::ParticleEffects effects;
    const float dustLifetime = effects.at(effects.Find("dust")).lifetimeMax;
    std::string error;
    ASSERT_TRUE(effects.LoadJson(R"({"effects": [{"name": "dust", "rate": 99},
                                                 {"name": "sparkle", "burst": 12, "additive": true,
                                                  "endColor": [1, 1, 0, 0]}]})",
                                 "effects.json", error))
        << error;
    EXPECT_EQ(effects.at(effects.Find("dust")).rate, 99);
    EXPECT_EQ(effects.at(effects.Find("dust")).lifetimeMax, dustLifetime);
    ASSERT_TRUE(effects.Has("sparkle"));
    EXPECT_EQ(effects.at(effects.Find("sparkle")).burst, 12);
    EXPECT_TRUE(effects.at(effects.Find("sparkle")).additive);
}

TEST(ParticleEffects, ABadTableNamesEachFaultAndChangesNothing) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {"not json", "effects.json: not valid JSON"},
        {"[]", "effects.json: effects: expected an array"},
        {R"({"effects": [{"rate": 3}]})", "effects.json: effects[0]: name: expected a non-empty text"},
        {R"({"effects": [{"name": "dust", "rate": "lots"}]})", "effects[0] (dust): rate: expected a number"},
        {R"({"effects": [{"name": "dust", "rate": -1}]})", "effects[0] (dust): rate: expected a number of 0 or more"},
        {R"({"effects": [{"name": "dust", "lifetimeMin": 0}]})", "lifetimeMin: expected a number above 0"},
        {R"({"effects": [{"name": "dust", "lifetimeMin": 2, "lifetimeMax": 1}]})", "lifetimeMax: expected a number not below lifetimeMin"},
        {R"({"effects": [{"name": "dust", "direction": [0, 0]}]})", "direction: expected an array of 3 numbers"},
        {R"({"effects": [{"name": "dust", "direction": [0, 0, 0]}]})", "direction: expected a non-zero vector"},
        {R"({"effects": [{"name": "dust", "spread": 200}]})", "spread: expected degrees from 0 to 180"},
        {R"({"effects": [{"name": "dust", "burst": 2.5}]})", "burst: expected a whole number from 0 to 10000"},
        {R"({"effects": [{"name": "dust", "additive": 1}]})", "additive: expected true or false"},
    };
    for (const Case& c : cases) {
        render::ParticleEffects effects;
        const float rate = effects.at(effects.Find("dust")).rate;
        std::string error;
        EXPECT_FALSE(effects.LoadJson(c.json, "effects.json", error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << " -> " << error;
        EXPECT_EQ(effects.at(effects.Find("dust")).rate, rate) << c.json;
    }
}

}  // namespace
