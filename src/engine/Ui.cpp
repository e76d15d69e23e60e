/*
 * Decides whether a press reaches a button or toggle, and runs the handlers. Presses and clicks
 * pass through Gate, which also names the reason for a refusal; PointerUp and SetIsOn do not.
 */
#include "engine/Ui.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

std::string_view ToString(PressResult result) {
    switch (result) {
        case PressResult::Clicked: return "clicked";
        case PressResult::NotInteractable: return "not interactable";
        case PressResult::InputLocked: return "input locked";
        case PressResult::Inactive: return "not shown";
    }
    return "?";
}

namespace {
// An element is shown when it is active and its nearest drawing surface is enabled.
bool Shown(const Component& element) {
    if (!element.isActiveAndEnabled()) return false;
    for (const GameObject* o = &element.gameObject(); o; o = o->parent()) {
        // The nearest canvas alone decides, starting at the element's own object: a disabled
        // canvas further up does not hide what lies under an enabled one.
        if (const auto* canvas = o->GetComponent<Canvas>()) return canvas->enabled();
    }
    return true;
}

PressResult Gate(const Component& element, bool interactable) {
    // The order picks the reason reported: a hidden button reports Inactive even while input is
    // locked.
    if (!Shown(element)) return PressResult::Inactive;
    if (!element.scene().ButtonsRespond()) return PressResult::InputLocked;
    if (!interactable) return PressResult::NotInteractable;
    return PressResult::Clicked;
}
}  // namespace

PressResult Button::CanPress() const { return Gate(*this, interactable); }

PressResult Button::Click() {
    const PressResult result = CanPress();
    if (result != PressResult::Clicked) return result;
    // Recorded before the handler, so whatever the handler records comes after the click.
    scene().Record("click", gameObject().name());
    if (onClick) onClick();
    return result;
}

PressResult Button::PointerDown() {
    const PressResult result = CanPress();
    if (result != PressResult::Clicked) return result;
    pressed = true;
    if (onPointerDown) onPointerDown();
    return result;
}

void Button::PointerUp() {
    // A release skips the gate, so a button that becomes non-interactable while held still gets
    // its release.
    if (!pressed) return;
    pressed = false;
    if (onPointerUp) onPointerUp();
}

void Toggle::SetIsOn(bool value) {
    if (isOn == value) return;
    // Stored before the handler runs, so a handler that sets the same value again returns at the
    // check above instead of recursing.
    isOn = value;
    if (onValueChanged) onValueChanged(isOn);
}

PressResult Toggle::CanPress() const { return Gate(*this, interactable); }

PressResult Toggle::Click() {
    const PressResult result = CanPress();
    if (result == PressResult::Clicked) SetIsOn(!isOn);
    return result;
}

}  // namespace engine
