// The platform's leaderboard view for the local leaderboard: the player's
// best scores on the leaderboard the game opened, ranked, above every canvas
// of the game; with a score server, its global board instead (the best
// drivers, the player's row marked, the player's rank below), and the
// player's own scores while the board has not been read. Close or the back button closes it; it takes every press and
// back-button press while it shows, so none reaches the game under it.
// A component of the scene: its early update takes the frame's input
// before the game's frame sees it.
#pragma once

#include "platform/services/GlobalBoard.h"
#include "platform/services/LocalLeaderboard.h"

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <array>
#include <functional>
#include <string_view>

namespace platform {

class LeaderboardOverlay final : public engine::Component {
public:
    /// Name of its root object; its elements' paths start with it ("LeaderboardOverlay/Close").
    static constexpr std::string_view kName = "LeaderboardOverlay";
    /// Rows of the view: the best scores shown.
    static constexpr int kRows = 10;

    /// Adds the (hidden) view to `scene`, over every canvas of the game; `leaderboard` must outlive the scene.
    static LeaderboardOverlay& AddTo(engine::Scene& scene, LocalLeaderboard& leaderboard);

    LeaderboardOverlay(LocalLeaderboard& leaderboard, engine::Canvas& canvas)
        : leaderboard_(leaderboard), canvas_(&canvas) {}

    /// Shows `board` (which must outlive the scene) instead of the local scores;
    /// `onOpen` runs each time the game opens the view (to read the board again).
    void ShowGlobal(const GlobalBoard& board, std::function<void()> onOpen) {
        global_ = &board;
        onOpen_ = std::move(onOpen);
    }

    /// Drawn in the last frame.
    [[nodiscard]] bool showing() const { return canvas_->enabled(); }

protected:
    /// Builds the view's elements under its canvas.
    void Awake() override;
    /// Each frame, first: takes the frame's press and back button (Close, as
    /// drawn, or the back button closes the view) and follows the
    /// leaderboard. Allocates only when the game opens the view.
    void EarlyUpdate(double frameSeconds) override;
    /// The view goes with the game it is drawn over.
    void OnDestroy() override;

private:
    struct Row {
        engine::GameObject* object = nullptr;
        engine::Image* panel = nullptr;
        engine::Text* rank = nullptr;
        engine::Text* name = nullptr;
        engine::Text* score = nullptr;
    };
    void Fill();
    void FillLocal();
    void FillGlobal();

    LocalLeaderboard& leaderboard_;
    engine::Canvas* canvas_ = nullptr;
    engine::GameObject* close_ = nullptr;
    engine::GameObject* empty_ = nullptr;
    engine::Text* subtitle_ = nullptr;
    const GlobalBoard* global_ = nullptr;
    std::function<void()> onOpen_;
    int filledBoard_ = -1;  // the board's version the rows show
    std::array<Row, kRows> rows_{};
    int filledView_ = 0;  // the opening of the view the rows show (views shown so far)
};

}  // namespace platform
