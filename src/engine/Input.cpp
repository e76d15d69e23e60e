/*
 * Turns the events fed in into held states, which last across frames, and down and up edges, which
 * last until EndFrame. Observers hear an event before the state changes. A consumed press stays
 * hidden until a fresh press clears the mark, so its release gives no up edge either.
 */
#include "engine/Input.h"

#include "engine/Assert.h"

#include <algorithm>

namespace engine {

void Input::AddObserver(InputObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    // Null marks a free slot, so a removed observer leaves a gap that the next one added fills.
    const auto free = std::find(observers_.begin(), observers_.end(), nullptr);
    BRELLOW_ASSERT(free != observers_.end(), "no more input observers than Input::kMaxObservers");
    if (free != observers_.end()) *free = observer;
}

void Input::RemoveObserver(InputObserver* observer) {
    std::replace(observers_.begin(), observers_.end(), observer, static_cast<InputObserver*>(nullptr));
}

void Input::PointerPressed(Vec2 position) {
    Notify([&](InputObserver& o) { o.OnPointer(InputObserver::PointerEvent::Down, position); });
    pointerPosition_ = position;
    // A second press while one is held reaches the observers but makes no new edge, and a consumed
    // press stays consumed.
    if (!pointerHeld_) {
        pointerDown_ = true;
        pointerConsumed_ = false;
    }
    pointerHeld_ = true;
}

void Input::PointerReleased(Vec2 position) {
    Notify([&](InputObserver& o) { o.OnPointer(InputObserver::PointerEvent::Up, position); });
    pointerPosition_ = position;
    if (pointerHeld_ && !pointerConsumed_) pointerUp_ = true;
    pointerHeld_ = false;
}

void Input::PointerMoved(Vec2 position) {
    Notify([&](InputObserver& o) { o.OnPointer(InputObserver::PointerEvent::Move, position); });
    pointerPosition_ = position;
}

void Input::KeyPressed(Key key) {
    KeyState& k = keys_[Index(key)];
    if (!k.held) Notify([&](InputObserver& o) { o.OnKey(key, true); });
    if (!k.held) {
        k.down = true;
        k.consumed = false;
    }
    k.held = true;
}

void Input::KeyReleased(Key key) {
    KeyState& k = keys_[Index(key)];
    if (k.held) Notify([&](InputObserver& o) { o.OnKey(key, false); });
    // A release without a press, or after a consumed one, leaves no up edge.
    if (k.held && !k.consumed) k.up = true;
    k.held = false;
}

void Input::ConsumePointer() {
    // A press and release fed in the same frame are taken together.
    pointerDown_ = pointerUp_ = false;
    pointerConsumed_ = true;
}

void Input::ConsumeKey(Key key) {
    KeyState& k = keys_[Index(key)];
    k.down = k.up = false;
    k.consumed = true;
}

void Input::ReleaseAll() {
    // Uses the normal release path, so observers hear each release and unconsumed presses still
    // give their up edge; keys that are not held are skipped in KeyReleased.
    if (pointerHeld_) PointerReleased(pointerPosition_);
    for (std::size_t i = 0; i < keys_.size(); ++i) KeyReleased(static_cast<Key>(i));
}

void Input::EndFrame() {
    pointerDown_ = pointerUp_ = false;
    for (KeyState& k : keys_) k.down = k.up = false;
}

}  // namespace engine
