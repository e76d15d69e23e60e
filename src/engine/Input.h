// Raw input of the frame: the primary pointer (mouse or first touch) and keys.
// The back end feeds events before the frame; edges ("this frame") are
// cleared at the end of the frame. A view drawn over the game (a platform
// overlay) consumes the presses it takes, so the game never sees them.
#pragma once

#include "engine/Math.h"

#include <array>
#include <cstdint>

namespace engine {

/// Debug is the debug view's switch: F1 on a keyboard, a three-finger tap on a touch screen.
enum class Key : std::uint8_t { Escape, C, Space, Enter, Debug, Count };

/// Told of every event the back end feeds in, in order (a session recorder).
class InputObserver {
public:
    enum class PointerEvent : std::uint8_t { Down, Move, Up };
    virtual ~InputObserver() = default;
    virtual void OnPointer(PointerEvent event, Vec2 position) = 0;
    /// A key went down or up (repeats of a held key are not events).
    virtual void OnKey(Key key, bool down) = 0;
};

class Input {
public:
    /// The primary pointer went down in this frame.
    [[nodiscard]] bool GetPointerDown() const { return pointerDown_; }
    [[nodiscard]] bool GetPointer() const { return pointerHeld_ && !pointerConsumed_; }
    [[nodiscard]] bool GetPointerUp() const { return pointerUp_; }
    /// Pointer position in reference-canvas pixels (origin bottom left).
    [[nodiscard]] Vec2 pointerPosition() const { return pointerPosition_; }

    [[nodiscard]] bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
    [[nodiscard]] bool GetKey(Key key) const { return keys_[Index(key)].held && !keys_[Index(key)].consumed; }
    [[nodiscard]] bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }

    /// Takes the pointer's press: it reads as not down, held or released
    /// until the next press.
    void ConsumePointer();
    /// Takes the key's press: it reads as not down, held or released until the next press.
    void ConsumeKey(Key key);

    // Back-end side.
    void PointerPressed(Vec2 position);
    void PointerReleased(Vec2 position);
    void PointerMoved(Vec2 position);
    void KeyPressed(Key key);
    void KeyReleased(Key key);
    /// Releases everything held (focus lost): a key held for ever cannot stick.
    void ReleaseAll();
    /// Clears this frame's edges.
    void EndFrame();
    /// Observers that may listen at once (the session's recorder and the run's).
    static constexpr std::size_t kMaxObservers = 2;
    /// `observer` (not owned) hears every event fed in from now on; adding
    /// one already listening changes nothing.
    void AddObserver(InputObserver* observer);
    /// `observer` hears no more events; one not listening is ignored.
    void RemoveObserver(InputObserver* observer);

private:
    struct KeyState {
        bool down = false, held = false, up = false, consumed = false;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false, pointerConsumed_ = false;
    Vec2 pointerPosition_;
    std::array<InputObserver*, kMaxObservers> observers_{};
    template <typename Call>
    void Notify(Call call) const {
        for (InputObserver* observer : observers_) {
            if (observer) call(*observer);
        }
    }
    std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
};

}  // namespace engine
