#include "game/scene/Game.h"

#include "game/core/EncryptedPrefs.h"
#include "game/scene/SceneBuilder.h"

namespace brellow {

std::unique_ptr<Game> Game::Create(const GameEnvironment& environment, std::string& error) {
    data::DataErrors errors;
    GameData gameData = LoadGameData(environment.dataDirectory, errors);
    if (!errors.empty()) {
        error = errors.Report();
        return nullptr;
    }
    std::unique_ptr<Game> game(new Game(std::move(gameData), environment));
    game->Build();
    return game;
}

Game::Game(GameData data, const GameEnvironment& environment)
    : data_(std::move(data)),
      platform_(environment.platform),
      driving_(std::make_unique<DrivingAssets>(data_.driving, data_.animations.For("Bus"))),
      parts_(std::make_unique<GameParts>()),
      scene_(std::make_unique<engine::Scene>(environment.services)) {}

Game::~Game() { scene_.reset(); }

void Game::Build() {
    const engine::Services& services = scene_->services();
    EncryptedPrefs::Bind(services.store, services.random, &data_.settings.prefs);

    engine::Scene::BuildScope scope(*scene_);
    *parts_ = BuildGameScene(*scene_, data_, *driving_, platform_,
                             [this](std::string path, engine::GameObject& object) { elements_[std::move(path)] = &object; });
}

engine::GameObject* Game::FindElement(std::string_view path) const {
    const auto it = elements_.find(path);
    return it == elements_.end() ? nullptr : it->second;
}

}  // namespace brellow
