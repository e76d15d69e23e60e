// UI elements: plain data on scene objects, drawn by the renderer over a
// portrait 1080 x 1920 reference canvas. Buttons respond only while the
// scene's event-system object is active; raw pointer taps bypass them.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// A drawing surface: its elements are drawn exactly while it is enabled.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

/// Placement of a UI element inside its parent's rectangle.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
};

enum class TextAlignment { Left, Center, Right };

class Text : public Component {
public:
    /// Replaces the text, reusing the buffer when it is large enough.
    void SetText(std::string_view value) { text.assign(value.data(), value.size()); }

    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 48;
    TextAlignment alignment = TextAlignment::Center;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    std::string sprite;  ///< name of a sprite of the UI atlas, or empty for a plain panel
    Color color{1, 1, 1, 1};
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    float cornerRadius = 0.0f;  ///< in reference pixels: rounded panels and buttons
    /// Whether it takes pointer presses (and so blocks what is under it);
    /// off for pictures laid over the game that must let presses through.
    bool raycastTarget = true;
};

/// Why a press did or did not reach a button's handler.
enum class PressResult { Clicked, NotInteractable, InputLocked, Inactive };

[[nodiscard]] std::string_view ToString(PressResult result);

class Button : public Component {
public:
    /// A full click (press and release over the button).
    PressResult Click();
    /// The pointer went down on the button (held buttons use it).
    PressResult PointerDown();
    /// The pointer went up after PointerDown.
    void PointerUp();
    /// Whether a press would reach the handler now.
    [[nodiscard]] PressResult CanPress() const;

    bool interactable = true;
    bool pressed = false;  ///< drawn in its pressed state
    std::function<void()> onClick;
    std::function<void()> onPointerDown;
    std::function<void()> onPointerUp;
};

class Toggle : public Component {
public:
    /// Sets the state; the handler runs when it changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn = value; }
    /// A click flips the state (through the same gate as buttons).
    PressResult Click();
    /// Whether a click would flip it now.
    [[nodiscard]] PressResult CanPress() const;

    bool isOn = true;
    bool interactable = true;
    std::function<void(bool)> onValueChanged;
};

}  // namespace engine
