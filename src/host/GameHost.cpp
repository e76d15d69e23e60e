#include "host/GameHost.h"

#include "engine/PreferenceStore.h"

namespace host {

std::unique_ptr<GameHost> GameHost::Start(const engine::Services& services, platform::LocalServices& phone,
                                          const std::string& dataDirectory, std::string& error) {
    brellow::GameEnvironment environment;
    environment.services = services;
    environment.platform = phone.Services();
    environment.dataDirectory = dataDirectory;
    auto game = brellow::Game::Create(environment, error);
    if (!game) return nullptr;
    std::unique_ptr<GameHost> host(new GameHost(std::move(game), services.store));
    // Created after the game's objects: their early updates take the input first,
    // the video's before the leaderboard's.
    engine::Scene& scene = host->scene();
    host->video_ = &platform::VideoOverlay::AddTo(scene, phone.video());
    host->leaderboard_ = &platform::LeaderboardOverlay::AddTo(scene, phone.leaderboard());
    return host;
}

GameHost::GameHost(std::unique_ptr<brellow::Game> game, engine::PreferenceStore* store)
    : game_(std::move(game)), store_(store), video_(nullptr), leaderboard_(nullptr) {}

void GameHost::Quit() {
    game_->scene().Quit();
    store_->Flush();
}

const char* GameHost::Covering() const {
    if (video_->showing()) return "the video";
    if (leaderboard_->showing()) return "the leaderboard";
    return nullptr;
}

}  // namespace host
