// Designer data edited while the game runs: what a reload changed, put into
// the running scene where it can be (layout, bus figures and looks, stations,
// transitions, sounds, prices and rewards, road looks, animation clips), and
// what must wait for the next start.
#pragma once

#include "game/scene/GameData.h"

#include "engine/GameObject.h"

#include <map>
#include <string>
#include <vector>

namespace brellow {

struct LiveDataReport {
    std::vector<std::string> applied;  ///< one line a file: what took effect
    std::vector<std::string> waiting;  ///< one line a file: what takes effect later, and when
    bool busWaits = false;             ///< the bus's edited figures wait for the run to end (Game::RefreshBusFigures)
};

/// Moves the elements at `elements` (contract paths) whose place, size or
/// font size came from `before`'s layout to `after`'s; returns how many moved.
/// An element a builder placed otherwise, or one in the middle of a tween, keeps its place.
int ApplyLayout(const std::map<std::string, engine::GameObject*, std::less<>>& elements, const UIData& before,
                const UIData& after);

}  // namespace brellow
