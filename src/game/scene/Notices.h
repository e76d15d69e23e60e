// The short notices that fade over the main menu, as prefabs: a word beside
// the button that caused it (a passenger added, the bus full, coins short)
// and the passengers-delivered count.
#pragma once

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <string>

namespace brellow {

/// The sprite of `word` in `color`, `size` at `at` on `canvas`, drifting up as it fades.
[[nodiscard]] engine::Scene::Prefab FloatingNotice(engine::GameObject* canvas, std::string word, engine::Color color,
                                                   engine::Vec2 at, engine::Vec2 size);
/// The delivered-passengers label on `canvas`, drifting up as it fades.
[[nodiscard]] engine::Scene::Prefab PassengersReachedNotice(engine::GameObject* canvas);

}  // namespace brellow
