// A scene driven as a back end drives it, for the platform views' tests:
// fixed steps of 0.25 s (exact in binary, so timing boundaries are exact),
// the views added after the game (their early updates take the input
// first), and a game component that counts the presses and back-button
// presses it sees.
#pragma once

#include "platform/services/OverlayKit.h"

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace overlay_testing {

inline constexpr double kStep = 0.25;

/// What the game reads of the raw input.
class InputProbe final : public engine::Component {
public:
    int presses = 0;
    int backPresses = 0;
    int backHeldFrames = 0;

protected:
    void Update() override {
        presses += GetInput().GetPointerDown() ? 1 : 0;
        backPresses += GetInput().GetKeyDown(engine::Key::Escape) ? 1 : 0;
        backHeldFrames += GetInput().GetKey(engine::Key::Escape) ? 1 : 0;
    }
};

struct Rig {
    engine::Scene scene;
    InputProbe& game = scene.CreateObject("Game").AddComponent<InputProbe>();

    /// One frame, with a press at `press` and the back button when asked.
    void Frame(std::optional<engine::Vec2> press = {}, bool back = false) {
        engine::Input& input = scene.input();
        if (press) input.PointerPressed(*press);
        if (back) input.KeyPressed(engine::Key::Escape);
        scene.RunFrame(kStep);
        if (press) input.PointerReleased(*press);
        if (back) input.KeyReleased(engine::Key::Escape);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    [[nodiscard]] engine::GameObject& Element(std::string_view path) const {
        engine::GameObject* element = scene.Find(path);
        if (!element) throw std::runtime_error("no element " + std::string(path));
        return *element;
    }
    [[nodiscard]] std::string TextOf(std::string_view path) const {
        const auto* label = Element(path).GetComponentInChildren<engine::Text>();
        return label ? label->text : "<no label>";
    }
    [[nodiscard]] bool Shown(std::string_view path) const { return platform::overlay::Shown(Element(path)); }
    [[nodiscard]] engine::Vec2 CentreOf(std::string_view path) const { return platform::overlay::CentreOf(Element(path)); }
};

/// A point on the view that is on none of its buttons.
inline constexpr engine::Vec2 kOffButtons{100, 1700};

}  // namespace overlay_testing
