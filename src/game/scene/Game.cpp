#include "game/scene/Game.h"

#include "game/core/EncryptedPrefs.h"
#include "game/core/ProcessingUpdate.h"

namespace brellow {

std::unique_ptr<Game> Game::Create(const GameEnvironment& environment, std::string& error) {
    data::DataErrors errors;
    GameData gameData = LoadGameData(environment.dataDirectory, errors);
    if (!errors.empty()) {
        error = errors.Report();
        return nullptr;
    }
    std::unique_ptr<Game> game(new Game(std::move(gameData), environment.services));
    game->Build();
    return game;
}

Game::Game(GameData data, const engine::Services& services) : data_(std::move(data)), scene_(services) {}

Game::~Game() = default;

void Game::Build() {
    const engine::Services& services = scene_.services();
    EncryptedPrefs::Bind(services.store, services.random, &data_.settings.prefs);

    engine::Scene::BuildScope scope(scene_);
    engine::GameObject& loop = scene_.CreateObject("ProcessingUpdate");
    loop.AddComponent<ProcessingUpdate>();
}

engine::GameObject* Game::FindElement(std::string_view path) const {
    const auto it = elements_.find(path);
    return it == elements_.end() ? nullptr : it->second;
}

}  // namespace brellow
