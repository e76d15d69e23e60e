/*
 * Checks how presses, releases and consumed presses read within a frame and across EndFrame, and
 * what observers hear of them. The pointer and the Escape key are wrapped as two Controls, so the
 * same steps and the same expected Reads apply to both. A test feeds events, reads the state, and
 * calls EndFrame to move on to the next frame.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <ostream>

namespace {

using engine::Input;
using engine::Key;

/// What the game reads of one control in one frame.
struct Reads {
    bool down, held, up;
    friend bool operator==(const Reads&, const Reads&) = default;
};

// Lets a failed comparison print the three flags by name.
std::ostream& operator<<(std::ostream& out, const Reads& r) {
    return out << "{down " << r.down << ", held " << r.held << ", up " << r.up << "}";
}

/// The pointer and a key driven through the same steps.
struct Control {
    const char* name;
    std::function<void(Input&)> press, release, consume;
    std::function<Reads(const Input&)> read;
};

// A new kind of control needs just a row here to go through the shared tests.
const Control kControls[] = {
    {"pointer", [](Input& in) { in.PointerPressed({10, 20}); }, [](Input& in) { in.PointerReleased({10, 20}); },
     [](Input& in) { in.ConsumePointer(); },
     [](const Input& in) { return Reads{in.GetPointerDown(), in.GetPointer(), in.GetPointerUp()}; }},
    {"escape", [](Input& in) { in.KeyPressed(Key::Escape); }, [](Input& in) { in.KeyReleased(Key::Escape); },
     [](Input& in) { in.ConsumeKey(Key::Escape); },
     [](const Input& in) { return Reads{in.GetKeyDown(Key::Escape), in.GetKey(Key::Escape), in.GetKeyUp(Key::Escape)}; }},
};

constexpr Reads kNothing{false, false, false};

TEST(Input, AConsumedPressIsNeitherDownHeldNorReleasedUntilTheNextPress) {
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        Input input;
        c.press(input);
        c.consume(input);
        EXPECT_EQ(c.read(input), kNothing) << "in the frame it was taken";
        // Ending the frame clears the down and up marks but not a hold, so the consumed press must
        // be remembered beyond this call.
        input.EndFrame();
        EXPECT_EQ(c.read(input), kNothing) << "still held, a frame later";
        c.release(input);
        EXPECT_EQ(c.read(input), kNothing) << "its release";
        input.EndFrame();

        c.press(input);
        EXPECT_EQ(c.read(input), (Reads{true, true, false})) << "the next press is the game's";
        // After this the press is merely held; the release then reads as up alone, with held
        // already false.
        input.EndFrame();
        c.release(input);
        EXPECT_EQ(c.read(input), (Reads{false, false, true}));
    }
}

TEST(Input, APressAndReleaseFedInOneFrameAreTakenTogether) {
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        Input input;
        c.press(input);
        c.release(input);
        // The release has already come when the press is consumed, so the up mark must go too, and
        // nothing may linger to swallow the next press.
        c.consume(input);
        EXPECT_EQ(c.read(input), kNothing);
        input.EndFrame();
        c.press(input);
        EXPECT_EQ(c.read(input), (Reads{true, true, false}));
    }
}

TEST(Input, ConsumingOneControlLeavesTheOthers) {
    Input input;
    input.PointerPressed({1, 1});
    input.KeyPressed(Key::Escape);
    input.KeyPressed(Key::Space);
    input.ConsumeKey(Key::Escape);
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    // Taken after the key, to show the separation holds in both directions: Space stays held while
    // the pointer goes quiet.
    input.ConsumePointer();
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetPointer());
}

/// Writes what it hears, one word an event.
struct Listener final : engine::InputObserver {
    std::string heard;
    // A move would be written as well, so the expected texts also show that a press at a new place
    // is not reported as a move.
    void OnPointer(PointerEvent event, engine::Vec2) override { heard += event == PointerEvent::Down ? "down " : event == PointerEvent::Up ? "up " : "move "; }
    void OnKey(Key, bool down) override { heard += down ? "key-down " : "key-up "; }
};

TEST(Input, EveryObserverHearsEachEventOnceUntilItIsRemoved) {
    Input input;
    Listener session, run;
    input.AddObserver(&session);
    input.AddObserver(&run);
    // Without the check for a repeated observer, each later event would appear twice in this
    // listener's text.
    input.AddObserver(&run);  // already listening: still once
    input.PointerPressed({1, 1});
    input.KeyPressed(Key::Escape);
    input.KeyPressed(Key::Escape);  // a repeat of a held key is no event
    input.RemoveObserver(&session);
    input.PointerReleased({1, 1});
    input.RemoveObserver(&session);  // not listening: ignored
    input.AddObserver(&session);     // its slot is free again
    input.KeyReleased(Key::Escape);
    // The session listener was away for the pointer's release, so its text has no "up"; being
    // added again does not replay what it missed.
    EXPECT_EQ(session.heard, "down key-down key-up ");
    EXPECT_EQ(run.heard, "down key-down up key-up ");
}

}  // namespace
