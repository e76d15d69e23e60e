// Where a finger would land on the game's UI: the layout the renderer draws
// from and every back end hit-tests with. The runner presses an element at
// its drawn centre only when that is what a finger there would press, and
// otherwise says what is in the way.
#pragma once

#include "render/UiLayout.h"

#include "engine/GameObject.h"
#include "engine/Math.h"

#include <string>
#include <string_view>

namespace brellow {
class Game;
}

namespace sim {

/// Whether `path` lies under the root of a platform view ("LeaderboardOverlay/Close") or the debug view.
[[nodiscard]] bool IsViewPath(std::string_view path);
/// A contract element of `game`, or an element of a platform view or the debug view by its scene path; null when none.
[[nodiscard]] engine::GameObject* FindElement(brellow::Game& game, std::string_view path);

struct Landing {
    /// The press reaches the element at `at`.
    bool reached = false;
    /// Centre of the element as drawn (reference-canvas pixels, origin bottom left).
    engine::Vec2 at{};
    /// Why it does not: "not shown", "off screen", "covered by PopUpDailyReward/Backdrop".
    std::string obstacle;
};

class FingerProbe {
public:
    explicit FingerProbe(const brellow::Game& game) : game_(game) {}

    /// Lays the UI out as the next frame would draw it.
    void Build(const engine::Scene& scene) { layout_.Build(scene); }
    /// Where a finger on `element` (a button, a toggle or anything drawn) lands, and what takes it.
    [[nodiscard]] Landing Locate(const engine::GameObject& element) const;
    /// Whether any part of `root`'s content shows on screen and the topmost
    /// element at the centre of its content belongs to it (a popup a player sees).
    [[nodiscard]] bool Drawn(const engine::GameObject& root) const;
    /// The contract path of `object` or of its nearest registered ancestor,
    /// else its names from the root ("Fade/Image").
    [[nodiscard]] std::string PathOf(const engine::GameObject& object) const;

private:
    [[nodiscard]] const render::UiElement* ElementOf(const engine::GameObject& object) const;

    const brellow::Game& game_;
    render::UiLayout layout_;
};

}  // namespace sim
