// --watch under the window game's renderer: an effects.json edit reaches the
// particles it draws from the next frame on, a broken edit keeps them.
#include "debug/WatchedGame.h"

#include "render/ParticleSimulator.h"

#include "engine/Particles.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using watch_testing::WatchedGame;

TEST_F(WatchedGame, AnEffectsEditReachesTheRenderersParticlesAndABrokenOneKeepsThem) {
    render::ParticleSimulator particles;
    particles.Follow(game().data().effects);
    engine::GameObject& exhaust = game().scene().CreateObject("Exhaust");
    exhaust.AddComponent<engine::ParticleSystem>("smoke").Play();
    // Half a second of frames drawn; smoke lives longer, so none dies meanwhile.
    auto bornInHalfASecond = [&] {
        const std::size_t before = particles.particles().size();
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            particles.Update(game().scene(), 1.0f / 60);
        }
        return static_cast<double>(particles.particles().size() - before);
    };
    auto smoke = [&] { return particles.effects().at(particles.effects().Find("smoke")); };
    EXPECT_NEAR(bornInHalfASecond(), smoke().rate * 0.5, 1.0);

    // The first template goes, so every later one moves up a place.
    Edit("effects.json", [](json& effects) {
        json& list = effects["effects"];
        list.erase(list.begin());
        for (json& effect : list) {
            if (effect["name"] == "smoke") {
                effect["rate"] = 120;
                effect["endColor"] = {0.2, 0.9, 0.3, 0};
            }
        }
    });
    EXPECT_NE(Notice().find("now: effects.json"), std::string::npos) << Notice();
    EXPECT_EQ(Notice().find("later:"), std::string::npos) << Notice();
    EXPECT_NEAR(bornInHalfASecond(), 60.0, 1.0) << "the playing exhaust emits at the new rate";
    EXPECT_EQ(smoke().endColor, (engine::Color{0.2f, 0.9f, 0.3f, 0}));
    EXPECT_FALSE(particles.effects().Has("dust"));
    for (const render::Particle& p : particles.particles()) {
        ASSERT_EQ(particles.effects().at(p.effect).name, "smoke") << "a live particle keeps its effect";
    }

    Write("effects.json", R"({"effects": [{"name": "smoke", "rate": )");
    EXPECT_NE(Notice().find("effects.json"), std::string::npos) << Notice();
    EXPECT_NE(Notice().find("keeps the data it has"), std::string::npos) << Notice();
    EXPECT_NEAR(bornInHalfASecond(), 60.0, 1.0) << "the old templates stay while the file is broken";
    EXPECT_EQ(smoke().endColor, (engine::Color{0.2f, 0.9f, 0.3f, 0}));
}

}  // namespace
