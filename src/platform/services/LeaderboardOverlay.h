// The platform's leaderboard view for the local leaderboard: the player's
// best scores on the leaderboard the game opened, ranked, above every canvas
// of the game. Close or the back button closes it; it takes every press and
// back-button press while it shows, so none reaches the game under it.
#pragma once

#include "platform/services/LocalLeaderboard.h"

#include "engine/Scene.h"
#include "engine/Ui.h"

#include <array>
#include <string_view>

namespace platform {

class LeaderboardOverlay {
public:
    /// Name of its root object; its elements' paths start with it ("LeaderboardOverlay/Close").
    static constexpr std::string_view kName = "LeaderboardOverlay";
    /// Rows of the view: the best scores shown.
    static constexpr int kRows = 10;

    /// Adds the (hidden) view to `scene`; both must outlive the overlay.
    LeaderboardOverlay(engine::Scene& scene, LocalLeaderboard& leaderboard);
    /// The view goes with the game it is drawn over.
    ~LeaderboardOverlay();
    LeaderboardOverlay(const LeaderboardOverlay&) = delete;
    LeaderboardOverlay& operator=(const LeaderboardOverlay&) = delete;

    /// Each frame, before the scene's frame: takes the frame's press and back
    /// button (Close, as drawn, or the back button closes the view) and
    /// follows the leaderboard. Allocates only when the game opens the view.
    void Update();

    /// Drawn in the last frame.
    [[nodiscard]] bool showing() const { return canvas_->enabled(); }

private:
    struct Row {
        engine::GameObject* object = nullptr;
        engine::Text* score = nullptr;
    };
    void Fill();

    engine::Scene& scene_;
    LocalLeaderboard& leaderboard_;
    engine::Canvas* canvas_ = nullptr;
    engine::GameObject* close_ = nullptr;
    engine::GameObject* empty_ = nullptr;
    std::array<Row, kRows> rows_{};
    int filledView_ = 0;  // the opening of the view the rows show (views shown so far)
};

}  // namespace platform
