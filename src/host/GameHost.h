// What every front end runs: one game on the platform's back ends, with the
// phone's services as local stand-ins and their views drawn over it. The
// views are components of the game's scene, so one Scene::RunFrame is the
// whole frame; a front end keeps only its own work (window, browser, script).
#pragma once

#include "debug/DebugView.h"
#include "debug/ShiftedClock.h"
#include "game/scene/Game.h"
#include "platform/common/CountingPreferenceStore.h"
#include "platform/services/LeaderboardOverlay.h"
#include "platform/services/LocalServices.h"
#include "platform/services/VideoOverlay.h"

#include "engine/Services.h"
#include "render/UiPointer.h"

#include <memory>
#include <string>

namespace host {

class GameHost {
public:
    /// Builds a game on `services` and the stand-ins of `phone` from the data
    /// in `dataDirectory`, the views over it included. Null with `error` set
    /// (one fault a line) when the data is broken. Every back end outlives
    /// the host; `services.store` is required.
    [[nodiscard]] static std::unique_ptr<GameHost> Start(const engine::Services& services,
                                                         platform::LocalServices& phone,
                                                         const std::string& dataDirectory, std::string& error);

    [[nodiscard]] brellow::Game& game() { return *game_; }
    [[nodiscard]] engine::Scene& scene() { return game_->scene(); }

    /// One whole frame of `deltaSeconds`: the pointer's edges press the game's
    /// buttons where they are drawn, the views take their input, then the game
    /// runs and draws. Every front end's frame, so a touch lands alike on each.
    void RunFrame(double deltaSeconds);
    /// The app quits: the game saves as it closes, its scene is torn down and
    /// the store flushed. Only the host's destruction may follow.
    void Quit();

    /// The platform view drawn over the game in the last frame ("the video",
    /// "the leaderboard"); null when none is.
    [[nodiscard]] const char* Covering() const;
    [[nodiscard]] bool videoShowing() const { return video_->showing(); }
    [[nodiscard]] bool leaderboardShowing() const { return leaderboard_->showing(); }
    /// The leaderboard's view (to show a score server's board in it).
    [[nodiscard]] platform::LeaderboardOverlay& leaderboardView() { return *leaderboard_; }
    /// The debug view over everything (the debug key shows it).
    [[nodiscard]] debug::DebugView& debugView() { return *debugView_; }
    /// From now on, edits of the data in `dataDirectory` reach the running game (`--watch`).
    void WatchData(const std::string& dataDirectory);

private:
    explicit GameHost(const engine::Services& services);

    // The game writes through the counter, which the debug view reads.
    platform::CountingPreferenceStore store_;
    // Builds for testing give the game a clock the QA tools can move on.
    std::unique_ptr<debug::ShiftedClock> qaClock_;
    std::unique_ptr<brellow::Game> game_;
    // The one hit test of every front end; it goes before the game it points into.
    std::unique_ptr<render::UiPointer> pointer_;
    debug::DebugView* debugView_ = nullptr;
    platform::VideoOverlay* video_;
    platform::LeaderboardOverlay* leaderboard_;
};

}  // namespace host
