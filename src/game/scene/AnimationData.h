// assets/data/animations.json: the designers' tweens behind every animation
// trigger the game fires, one clip per "<animator>.<trigger>":
//
//   { "clips": { "GamePlay/Gear.ChangeGear": {
//       "duration": 0.35,
//       "holds": false,            (optional: true lets the clip end away from the rest pose)
//       "tracks": [ { "property": "scale", "keys": [ { "time": 0, "value": [1, 1] }, ... ] } ] } } }
//
// Values by property: "position" [dx, dy] (offset from the rest place),
// "scale" [sx, sy] (factor on the rest scale), "rotation" degrees about z,
// "alpha" 0..1, "color" "#RRGGBB" or "#RRGGBBAA" (of the object's Image or Text).
// Every trigger of AnimatorTriggers() needs a clip; a clip that does not
// hold ends at the rest pose (position [0, 0], scale [1, 1], rotation 0,
// alpha and color back at their first key), so no tween leaves an element
// hidden or moved unless it is meant to.
#pragma once

#include "game/data/DataReader.h"

#include "engine/Animator.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brellow {

/// One animator the builders create and the triggers the game fires on it.
struct AnimatorTriggers {
    std::string_view animator;  ///< "GamePlay/Gear", "HUD", "Bus", ...
    std::span<const std::string_view> triggers;
};

/// Every animator and trigger of the game.
[[nodiscard]] std::span<const AnimatorTriggers> AnimatorTriggerTable();

/// The clip sets of every animator, owned for the life of the game's data.
class AnimationLibrary {
public:
    /// The clips of `animator`; null when it has none. Stays valid while the library lives, moved or not.
    [[nodiscard]] const engine::AnimationSet* For(std::string_view animator) const;

    /// Edited clips while the game runs, copied into the clips the animators
    /// hold (a playing one goes on with its new keys): every clip of an
    /// animator whose clips keep their triggers. Returns the clips updated;
    /// `waiting` gets the animators whose triggers changed (next start).
    int UpdateClips(const AnimationLibrary& edited, std::vector<std::string>& waiting);

private:
    friend AnimationLibrary LoadAnimations(const data::DataNode& root);
    std::map<std::string, engine::AnimationSet, std::less<>> sets_;
};

/// Reads the file's root; faults go to the node's errors.
[[nodiscard]] AnimationLibrary LoadAnimations(const data::DataNode& root);

}  // namespace brellow
