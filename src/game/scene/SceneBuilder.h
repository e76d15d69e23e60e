// Builds the game's scene from its data, as a designer would set it up in
// the editor: every object, component and reference, one subsystem at a
// time (SceneWiring.h). Runs inside one build scope, so every Awake sees its
// references set.
#pragma once

#include "game/scene/GameParts.h"
#include "game/scene/RunScreensBuilder.h"

namespace engine {
class Scene;
struct PlatformServices;
}  // namespace engine

namespace brellow {

class DrivingAssets;
struct GameData;

/// `data` outlives the scene; its station list changes as passengers are delivered.
[[nodiscard]] GameParts BuildGameScene(engine::Scene& scene, GameData& data, DrivingAssets& driving,
                                       const engine::PlatformServices& platform, const ElementRegistry& registry);

}  // namespace brellow
