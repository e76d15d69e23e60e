// The short notices that fade over the main menu, as prefabs: a word beside
// the button that caused it (a passenger added, the bus full, coins short)
// and the passengers-delivered count.
#pragma once

#include "game/screens/UIData.h"

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <string>

namespace brellow {

/// The sprite of `word` in `color` on `canvas`, placed by `layout` (its ui.json entry), drifting up as it fades.
[[nodiscard]] engine::Scene::Prefab FloatingNotice(engine::GameObject* canvas, std::string word, engine::Color color,
                                                   const ElementLayout& layout);
/// The delivered-passengers label on `canvas`, placed and sized by `layout`, drifting up as it fades.
[[nodiscard]] engine::Scene::Prefab PassengersReachedNotice(engine::GameObject* canvas, const ElementLayout& layout);

}  // namespace brellow
