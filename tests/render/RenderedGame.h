// The real game (headless services, the shipped data) with the layout the
// renderer draws: what render tests need to see the game as the player does.
#pragma once

#include "render/UiLayout.h"
#include "render/UiPointer.h"

#include "engine/Random.h"
#include "game/flow/ViewController.h"
#include "game/scene/Game.h"
#include "game/scene/GameParts.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/headless/RecordedAudio.h"
#include "platform/headless/SimulatedClock.h"
#include "platform/memory/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace render_testing {

class RenderedGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        game = brellow::Game::Create(environment(), error);
        ASSERT_TRUE(game) << error;
        pointer = std::make_unique<render::UiPointer>(game->scene());
    }

    /// The services a game starts on; a second game on the same environment is a cold start on the same store.
    brellow::GameEnvironment environment() {
        brellow::GameEnvironment environment;
        environment.services.store = &store;
        environment.services.clock = &clock;
        environment.services.random = &random;
        environment.services.audio = &audio;
        environment.services.application = &application;
        environment.dataDirectory = BRELLOW_ASSET_DIR "/data";
        return environment;
    }

    void TearDown() override {
        // As the back ends end a game: quit first, so no one-instance part outlives it.
        if (game) game->scene().Quit();
    }

    void Run(double seconds) {
        for (long i = std::lround(seconds * 60); i > 0; --i) game->scene().RunFrame(1.0 / 60);
    }

    /// `path` as drawn now (the layout rebuilt); null, with a failure, when it is not drawn.
    const render::UiElement* Drawn(const char* path) {
        const engine::GameObject* object = game->FindElement(path);
        layout.Build(game->scene());
        for (const render::UiElement& e : layout.elements()) {
            if (e.object == object) return &e;
        }
        ADD_FAILURE() << path << " is not drawn";
        return nullptr;
    }

    /// The centre of `path` as drawn now, in reference-canvas pixels.
    engine::Vec2 DrawnCentre(const char* path) {
        const render::UiElement* e = Drawn(path);
        return e ? e->toCanvas.Apply({(e->rect.xMin + e->rect.xMax) / 2, (e->rect.yMin + e->rect.yMax) / 2}) : engine::Vec2{};
    }

    void Click(const char* path) {
        const engine::Vec2 at = DrawnCentre(path);
        pointer->Press(at);
        pointer->Release(at);
    }

    std::string_view Screen() const { return game->parts().viewController->CurrentScreenName(); }

    platform::MemoryPreferenceStore store;
    platform::SimulatedClock clock{engine::LocalDateTime{2026, 12, 23, 10, 0, 0}};
    engine::Random random{7};
    platform::RecordedAudio audio;
    platform::HeadlessApplication application;
    std::unique_ptr<brellow::Game> game;
    std::unique_ptr<render::UiPointer> pointer;
    render::UiLayout layout;
};

}  // namespace render_testing
