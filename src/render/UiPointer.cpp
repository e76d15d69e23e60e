/*
 * Turns pointer edges into presses and clicks on scene buttons and toggles. Press rebuilds the
 * layout and remembers what was hit; Release rebuilds it, checks that the target still exists, and
 * clicks if the pointer is still over it. Both pointers are cleared after each release.
 */
#include "render/UiPointer.h"

#include "engine/GameObject.h"

namespace render {

void UiPointer::Press(engine::Vec2 canvasPoint) {
    pressedButton_ = nullptr;
    pressedToggle_ = nullptr;
    layout_.Build(scene_);
    const UiHit hit = layout_.HitTest(canvasPoint);
    if (hit.button && hit.button->PointerDown() == engine::PressResult::Clicked) pressedButton_ = hit.button;
    if (hit.toggle) pressedToggle_ = hit.toggle;
}

void UiPointer::Release(engine::Vec2 canvasPoint) {
    if (!pressedButton_ && !pressedToggle_) return;
    layout_.Build(scene_);
    // The pressed element may have been destroyed since the press.
    if (PressedStillExists()) {
        const UiHit hit = layout_.HitTest(canvasPoint);
        if (pressedButton_) {
            pressedButton_->PointerUp();
            // PointerUp runs wherever the release lands, so dragging off a button ends the press
            // without a click.
            if (hit.button == pressedButton_) (void)pressedButton_->Click();
        } else if (hit.toggle == pressedToggle_) {
            (void)pressedToggle_->Click();
        }
    }
    pressedButton_ = nullptr;
    pressedToggle_ = nullptr;
}

void UiPointer::Follow(const engine::Input& input) {
    if (input.GetPointerDown()) Press(input.pointerPosition());
    if (input.GetPointerUp()) Release(input.pointerPosition());
}

// Compares addresses without dereferencing the remembered pointer, which may dangle.
bool UiPointer::PressedStillExists() const {
    const engine::Component* wanted =
        pressedButton_ ? static_cast<const engine::Component*>(pressedButton_) : pressedToggle_;
    for (const auto& object : scene_.objects()) {
        if (object->destroyed()) continue;
        for (const auto& component : object->components()) {
            if (component.get() == wanted) return true;
        }
    }
    return false;
}

}  // namespace render
