#include "render/ParticleEffects.h"
#include "render/ParticleSimulator.h"

#include "engine/Engine.h"
#include "engine/ReadFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr float kStep = 1.0f / 60.0f;

/// The game's own templates, as the window and the browser load them.
void LoadShippedEffects(render::ParticleEffects& effects) {
    std::string text, error;
    ASSERT_TRUE(engine::ReadFile(BRELLOW_ASSET_DIR "/data/effects.json", text));
    ASSERT_TRUE(effects.LoadJson(text, "effects.json", error)) << error;
}

struct ParticleFixture : ::testing::Test {
    void SetUp() override { LoadShippedEffects(simulator.effects()); }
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

TEST(ParticleEffects, TheShippedTableHasTheEffectsTheGameNamesAndAFallbackThatShows) {
    render::ParticleEffects effects;
    EXPECT_EQ(effects.at(effects.Find("dust")).rate, 0);  // nothing before a table: the fallback emits nothing
    LoadShippedEffects(effects);
    for (const char* name : {"dust", "flame", "smoke", "burst", "speedLines"}) EXPECT_TRUE(effects.Has(name)) << name;
    EXPECT_FALSE(effects.Has("noSuchEffect"));
    EXPECT_FALSE(effects.Has(""));
    const render::ParticleEffect& fallback = effects.at(effects.Find("noSuchEffect"));
    EXPECT_GT(fallback.rate + static_cast<float>(fallback.burst), 0);
    EXPECT_EQ(fallback.name, "");
}

TEST(ParticleEffects, ATableChangesTheFieldsItGivesAndAddsNewEffectsFromNeutralValues) {
    render::ParticleEffects effects;
    LoadShippedEffects(effects);
    const float dustLifetime = effects.at(effects.Find("dust")).lifetimeMax;
    std::string error;
    ASSERT_TRUE(effects.LoadJson(R"({"fallback": {"burst": 3},
                                     "effects": [{"name": "dust", "rate": 99},
                                                 {"name": "sparkle", "burst": 12, "additive": true,
                                                  "endColor": [1, 1, 0, 0]},
                                                 {"name": "sparkle", "rate": 5}]})",
                                 "effects.json", error))
        << error;
    EXPECT_EQ(effects.at(effects.Find("dust")).rate, 99);
    EXPECT_EQ(effects.at(effects.Find("dust")).lifetimeMax, dustLifetime);
    ASSERT_TRUE(effects.Has("sparkle"));
    const render::ParticleEffect& sparkle = effects.at(effects.Find("sparkle"));
    EXPECT_EQ(sparkle.burst, 12);  // the second entry of the same name changed only its rate
    EXPECT_EQ(sparkle.rate, 5);
    EXPECT_TRUE(sparkle.additive);
    EXPECT_EQ(sparkle.spread, render::ParticleEffect{}.spread);  // neutral, not the fallback's 45
    EXPECT_EQ(effects.at(effects.Find("noSuchEffect")).burst, 3);
    EXPECT_EQ(effects.at(effects.Find("noSuchEffect")).rate, 8);
}

TEST(ParticleEffects, ABadTableNamesEachFaultAsTheOtherDataFilesDoAndChangesNothing) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {"not json", "effects.json: -: -: valid JSON"},
        {"[]", "effects.json: -: -: a JSON object at the top"},
        {"{}", "effects.json: -: effects: an array of effect objects"},
        {R"({"effects": [], "effect": []})", "effects.json: -: effect: no such field"},
        {R"({"effects": [], "fallback": {"name": "x"}})", "effects.json: -: fallback: an object of effect fields"},
        {R"({"effects": [], "fallback": {"rate": -2}})", "effects.json: fallback: rate: a number of 0 or more"},
        {R"({"effects": [{"rate": 3}]})", "effects.json: effects[0]: name: a non-empty text"},
        {R"({"effects": [{"name": "dust", "rate": "lots"}]})", "effects.json: dust: rate: a number"},
        {R"({"effects": [{"name": "dust", "rat": 3}]})", "effects.json: dust: rat: no such field"},
        {R"({"effects": [{"name": "dust", "rate": -1}]})", "effects.json: dust: rate: a number of 0 or more"},
        {R"({"effects": [{"name": "dust", "lifetimeMin": 0}]})", "dust: lifetimeMin: a number above 0"},
        {R"({"effects": [{"name": "dust", "lifetimeMin": 2, "lifetimeMax": 1}]})", "lifetimeMax: a number not below lifetimeMin"},
        {R"({"effects": [{"name": "dust", "direction": [0, 0]}]})", "direction: an array of 3 numbers"},
        {R"({"effects": [{"name": "dust", "direction": [0, 0, 0]}]})", "direction: a non-zero vector"},
        {R"({"effects": [{"name": "dust", "spread": 200}]})", "spread: degrees from 0 to 180"},
        {R"({"effects": [{"name": "dust", "burst": 2.5}]})", "burst: a whole number from 0 to 10000"},
        {R"({"effects": [{"name": "dust", "additive": 1}]})", "additive: true or false"},
        // A good entry beside a bad one is not taken either.
        {R"({"effects": [{"name": "dust", "rate": 1}, {"name": "smoke", "drag": "x"}]})", "smoke: drag: a number"},
    };
    for (const Case& c : cases) {
        render::ParticleEffects effects;
        LoadShippedEffects(effects);
        const float rate = effects.at(effects.Find("dust")).rate;
        const float fallbackRate = effects.at(effects.Find("")).rate;
        std::string error;
        EXPECT_FALSE(effects.LoadJson(c.json, "effects.json", error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << " -> " << error;
        EXPECT_EQ(effects.at(effects.Find("dust")).rate, rate) << c.json;
        EXPECT_EQ(effects.at(effects.Find("")).rate, fallbackRate) << c.json;
    }
}

}  // namespace
