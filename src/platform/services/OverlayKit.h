// What the stand-ins' on-screen views share: a full-screen canvas above
// every canvas of the game, elements laid out from the canvas centre,
// rounded buttons with a lip, and the raw presses they take from the game.
// Their buttons are not engine buttons: a platform view answers even while
// the game has its own buttons locked, and the game never sees its presses.
#pragma once

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <string>
#include <string_view>

namespace platform::overlay {

/// Above every canvas of the game.
inline constexpr int kSortingOrder = 1000;

/// A hidden full-screen canvas, root object `name`, whose shade covers the
/// game: no press reaches a game button under it.
engine::Canvas& MakeCanvas(engine::Scene& scene, std::string name, engine::Color shade);
/// A centre-anchored element of `size` at `at` from its parent's centre (reference pixels).
engine::GameObject& Element(engine::Scene& scene, engine::GameObject& parent, std::string name, engine::Vec2 at,
                            engine::Vec2 size);
engine::Image& Panel(engine::GameObject& object, engine::Color color, float cornerRadius);
engine::Text& Label(engine::GameObject& object, std::string_view text, float fontSize, engine::Color color,
                    engine::TextAlignment alignment = engine::TextAlignment::Center);
/// A rounded button: a darker lip under its face, and its label; the whole
/// rectangle takes the press.
engine::GameObject& Button(engine::Scene& scene, engine::GameObject& parent, std::string name, engine::Vec2 at,
                           engine::Vec2 size, std::string_view label, engine::Color face);

/// Centre of an overlay element in reference-canvas pixels (origin bottom left).
[[nodiscard]] engine::Vec2 CentreOf(const engine::GameObject& element);
/// Whether the element is on screen: active, and its canvas enabled.
[[nodiscard]] bool Shown(const engine::GameObject& element);
/// Whether `point` (reference-canvas pixels) is on the element as it shows.
[[nodiscard]] bool Covers(const engine::GameObject& element, engine::Vec2 point);
/// Takes this frame's pointer press from the game; false when there is none.
[[nodiscard]] bool TakePress(engine::Input& input, engine::Vec2& point);
/// Takes the back button from the game; true when it was pressed in this frame.
[[nodiscard]] bool TakeBack(engine::Input& input);

}  // namespace platform::overlay
