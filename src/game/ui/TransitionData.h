// assets/data/transitions.json: the transition assets and which screen or
// popup uses which. Every screen the game builds must have an entry, and
// every name an entry uses must be a transition of the right kind (show or
// hide): a gap is reported at load, not when the screen first opens.
//
//   { "transitions": { "<name>": { "type": "HorizontalCome" (UITransitions.h names the eight), "animationTime": 0.3,
//                                  "animationCurve": [[t, v, in, out], ...],
//                                  "side": "Left" | "Right"        (Horizontal*)
//                                  "direction": "Up" | "Down" } }, (Vertical*)
//     "screens": { "<screen or popup>": { "show": "<name>" | "", "hide": "<name>" | "" } } }
#pragma once

#include "game/data/DataReader.h"
#include "game/ui/UITransition.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brellow {

/// The two slots of one screen; either may be null (instant switch).
struct ScreenTransitions {
    UIShowAnimation* show = nullptr;
    UIHideAnimation* hide = nullptr;
};

/// Owns every transition asset for the life of the game.
class TransitionLibrary {
public:
    TransitionLibrary() = default;
    TransitionLibrary(TransitionLibrary&&) noexcept = default;
    TransitionLibrary& operator=(TransitionLibrary&&) noexcept = default;

    /// The slots of `screen`; empty slots for a name not in the data.
    [[nodiscard]] ScreenTransitions For(std::string_view screen) const;

private:
    friend TransitionLibrary LoadTransitions(const data::DataNode&, std::span<const std::string_view>);
    std::vector<std::unique_ptr<UITransition>> assets_;
    std::map<std::string, ScreenTransitions, std::less<>> screens_;
};

/// Every screen and popup root name the scene builds (the keys "screens" must hold).
[[nodiscard]] std::span<const std::string_view> UIScreenNames();

/// Reads the file's root; `required` names must each have a "screens" entry.
/// Faults go to the node's errors.
[[nodiscard]] TransitionLibrary LoadTransitions(const data::DataNode& root, std::span<const std::string_view> required);

}  // namespace brellow
