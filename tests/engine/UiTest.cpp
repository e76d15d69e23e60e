/*
 * Checks which presses reach the callbacks of buttons and toggles. A table of gate states drives
 * the first two tests: each row builds a fresh scene, puts a widget under a panel, sets the gates
 * and compares the returned result with the callback counts. The later tests walk one button
 * through a sequence, since a release depends on an earlier press and a lock on the current state
 * of the event system. The last one closes the gate through a canvas on the parent.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

namespace {

using engine::Button;
using engine::GameObject;
using engine::PressResult;
using engine::Scene;
using engine::Toggle;

struct GateCase {
    const char* name;
    bool interactable;
    bool eventSystemActive;
    bool objectActive;
    bool componentEnabled;
    PressResult expected;
};

// Rows with two closed gates fix which answer wins: an inactive object beats a locked event
// system, and the lock beats a widget that is not interactable. With both interactable and
// eventSystemActive false, the result is InputLocked.
const GateCase kGateCases[] = {
    {"clickable", true, true, true, true, PressResult::Clicked},
    {"not interactable", false, true, true, true, PressResult::NotInteractable},
    {"event system inactive", true, false, true, true, PressResult::InputLocked},
    {"locked and not interactable", false, false, true, true, PressResult::InputLocked},
    {"object inactive", true, true, false, true, PressResult::Inactive},
    {"component disabled", true, true, true, false, PressResult::Inactive},
    {"inactive while locked", true, false, false, true, PressResult::Inactive},
};

/// A button under a screen object, and an event system object.
struct Screen {
    Scene scene;
    // These references are filled by calls on scene, so scene has to be declared before them, and
    // panel before element.
    GameObject& eventSystem = scene.CreateObject("EventSystem");
    GameObject& panel = scene.CreateObject("MainMenu");
    GameObject& element = scene.CreateObject("Play", &panel);

    explicit Screen(const GateCase& c) {
        scene.SetEventSystem(&eventSystem);
        eventSystem.SetActive(c.eventSystemActive);
        panel.SetActive(c.objectActive);  // the element is inactive through its parent
    }
};

TEST(Ui, AButtonClickPassesTheActiveEventSystemAndInteractableGates) {
    for (const GateCase& c : kGateCases) {
        SCOPED_TRACE(c.name);
        Screen screen(c);
        auto& button = screen.element.AddComponent<Button>();
        button.interactable = c.interactable;
        button.SetEnabled(c.componentEnabled);
        int clicks = 0, downs = 0;
        button.onClick = [&] { ++clicks; };
        button.onPointerDown = [&] { ++downs; };
        const bool reaches = c.expected == PressResult::Clicked;

        EXPECT_EQ(button.Click(), c.expected);
        EXPECT_EQ(clicks, reaches ? 1 : 0);
        EXPECT_EQ(button.PointerDown(), c.expected);
        EXPECT_EQ(downs, reaches ? 1 : 0);
        EXPECT_EQ(button.pressed, reaches);
    }
}

TEST(Ui, AToggleClickPassesTheSameGates) {
    for (const GateCase& c : kGateCases) {
        SCOPED_TRACE(c.name);
        Screen screen(c);
        auto& toggle = screen.element.AddComponent<Toggle>();
        toggle.interactable = c.interactable;
        toggle.SetEnabled(c.componentEnabled);
        int changes = 0;
        toggle.onValueChanged = [&](bool) { ++changes; };
        const bool reaches = c.expected == PressResult::Clicked;

        EXPECT_EQ(toggle.Click(), c.expected);
        // A new toggle starts on, so a click that gets through leaves it false and a blocked one
        // leaves it true.
        EXPECT_EQ(toggle.isOn, !reaches);
        EXPECT_EQ(changes, reaches ? 1 : 0);
    }
}

TEST(Ui, PointerUpFollowsOnlyAPressThatGotThrough) {
    Scene scene;
    auto& button = scene.CreateObject("Gas").AddComponent<Button>();
    int ups = 0;
    button.onPointerUp = [&] { ++ups; };
    button.PointerUp();
    EXPECT_EQ(ups, 0);
    ASSERT_EQ(button.PointerDown(), PressResult::Clicked);
    button.PointerUp();
    // The first release cleared the press, so this second one calls nothing and the count stays at
    // 1.
    button.PointerUp();
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(button.pressed);
}

TEST(Ui, ButtonsRespondAgainOnceTheEventSystemIsReactivatedOrDestroyed) {
    Scene scene;
    GameObject& eventSystem = scene.CreateObject("EventSystem");
    auto& button = scene.CreateObject("Play").AddComponent<Button>();
    scene.SetEventSystem(&eventSystem);
    eventSystem.SetActive(false);
    ASSERT_EQ(button.Click(), PressResult::InputLocked);
    eventSystem.SetActive(true);
    EXPECT_EQ(button.Click(), PressResult::Clicked);

    eventSystem.SetActive(false);
    // It is destroyed while inactive, so the button would still be locked if the scene went on
    // counting it.
    scene.Destroy(eventSystem);
    scene.RunFrame(1.0 / 60.0);
    EXPECT_EQ(scene.eventSystem(), nullptr);
    EXPECT_EQ(button.Click(), PressResult::Clicked);
}

}  // namespace

namespace {

TEST(UiGate, ButtonsUnderADisabledCanvasAreNotShown) {
    engine::Scene scene;
    engine::GameObject& popup = scene.CreateObject("PopUp");
    auto& canvas = popup.AddComponent<engine::Canvas>();
    engine::GameObject& close = scene.CreateObject("Close", &popup);
    auto& button = close.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    EXPECT_EQ(button.Click(), engine::PressResult::Clicked);
    // Only the component is switched off; the popup object stays active, and that is enough to
    // block its child.
    canvas.SetEnabled(false);
    EXPECT_EQ(button.Click(), engine::PressResult::Inactive);
    EXPECT_EQ(button.PointerDown(), engine::PressResult::Inactive);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
