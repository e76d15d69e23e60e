#include "engine/Input.h"

namespace engine {

void Input::PointerPressed(Vec2 position) {
    pointerPosition_ = position;
    if (!pointerHeld_) pointerDown_ = true;
    pointerHeld_ = true;
}

void Input::PointerReleased(Vec2 position) {
    pointerPosition_ = position;
    if (pointerHeld_) pointerUp_ = true;
    pointerHeld_ = false;
}

void Input::KeyPressed(Key key) {
    KeyState& k = keys_[Index(key)];
    if (!k.held) k.down = true;
    k.held = true;
}

void Input::KeyReleased(Key key) {
    KeyState& k = keys_[Index(key)];
    if (k.held) k.up = true;
    k.held = false;
}

void Input::ReleaseAll() {
    if (pointerHeld_) PointerReleased(pointerPosition_);
    for (std::size_t i = 0; i < keys_.size(); ++i) KeyReleased(static_cast<Key>(i));
}

void Input::EndFrame() {
    pointerDown_ = pointerUp_ = false;
    for (KeyState& k : keys_) k.down = k.up = false;
}

}  // namespace engine
