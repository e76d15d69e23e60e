#include "host/GameHost.h"

#include "debug/DataWatch.h"

#include "engine/PreferenceStore.h"

namespace host {

std::unique_ptr<GameHost> GameHost::Start(const engine::Services& services, platform::LocalServices& phone,
                                          const std::string& dataDirectory, std::string& error) {
    std::unique_ptr<GameHost> host(new GameHost(services));
    brellow::GameEnvironment environment;
    environment.services = services;
    environment.services.store = &host->store_;
    if (debug::DebugView::kQaTools && services.clock) {
        host->qaClock_ = std::make_unique<debug::ShiftedClock>(*services.clock);
        environment.services.clock = host->qaClock_.get();
    }
    environment.platform = phone.Services();
    environment.dataDirectory = dataDirectory;
    host->game_ = brellow::Game::Create(environment, error);
    if (!host->game_) return nullptr;
    // Created after the game's objects: their early updates take the input first,
    // the video's before the leaderboard's; the debug view last, over them all.
    engine::Scene& scene = host->scene();
    host->video_ = &platform::VideoOverlay::AddTo(scene, phone.video());
    host->leaderboard_ = &platform::LeaderboardOverlay::AddTo(scene, phone.leaderboard());
    host->debugView_ = &debug::DebugView::AddTo(*host->game_, {&host->store_, &phone.video(), host->qaClock_.get()});
    host->pointer_ = std::make_unique<render::UiPointer>(scene);
    return host;
}

GameHost::GameHost(const engine::Services& services) : store_(*services.store), video_(nullptr), leaderboard_(nullptr) {}

void GameHost::WatchData(const std::string& dataDirectory) { debug::DataWatch::AddTo(*game_, dataDirectory); }

void GameHost::RunFrame(double deltaSeconds) {
    // Ahead of the frame, as a window's events arrive: a view's shade lies over
    // every game button in the layout, so a touch meant for a view presses none.
    pointer_->Follow(scene().input());
    game_->scene().RunFrame(deltaSeconds);
}

void GameHost::Quit() {
    game_->scene().Quit();
    store_.Flush();
}

const char* GameHost::Covering() const {
    if (video_->showing()) return "the video";
    if (leaderboard_->showing()) return "the leaderboard";
    return nullptr;
}

}  // namespace host
