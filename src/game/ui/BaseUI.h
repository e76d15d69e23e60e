// Base of every screen and popup: the screen's drawing surface (visible
// exactly while enabled) and its optional show and hide transitions, which
// move the content object (the root's second child).
//
// When a transition is assigned, Show/Hide stop every timed task of this
// component (and the transition's end stops them again): a derived screen's
// own tasks started around the base call do not outlive the transition.
#pragma once

#include "game/ui/UIEvent.h"

#include "engine/Component.h"

#include <string>
#include <string_view>

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace brellow {

class UIShowAnimation;
class UIHideAnimation;

class BaseUI : public engine::Component {
public:
    /// Child 1 of the root, taken at creation; the transitions move and scale it.
    engine::GameObject* content = nullptr;
    /// Designer data assets, shared; either may be null (instant switch).
    UIShowAnimation* showAnimation = nullptr;
    UIHideAnimation* hideAnimation = nullptr;
    UIEvent OnShowEnded;
    UIEvent OnHideEnded;

    /// Visible, through the show transition when one is assigned.
    virtual void Show();
    /// Invisible, through the hide transition when one is assigned.
    virtual void Hide();
    /// Surface off at once: no transition, no event, running flags untouched.
    void Disable();
    /// Finishes a running show transition now (its end step); else nothing.
    void EndShowAnimation();
    /// Finishes a running hide transition now (its end step); else nothing.
    void EndHideAnimation();

    /// The drawing surface (the transitions switch it on).
    [[nodiscard]] engine::Canvas* Canvas() const { return canvas; }
    /// Whether the drawing surface is enabled.
    [[nodiscard]] bool IsVisible() const;

protected:
    void Awake() override;

    engine::Canvas* canvas = nullptr;
};

/// A dialog that opens over the screens. Records "popup" trace events.
class Popup : public BaseUI {
public:
    void Show() override;
    void Hide() override;
    /// Surface on at once, no transition, no event; both texts ignored.
    virtual void Show(const std::string& title, const std::string& description);

private:
    /// The trace event's name ("<popup> shown" or "<popup> hidden"), built once.
    const std::string& EventName(std::string& cached, std::string_view verb);

    std::string shownEvent_;
    std::string hiddenEvent_;
};

/// One of the three full screens that ViewController switches between.
class Screens : public BaseUI {
public:
    /// Does nothing in the base.
    virtual void Back() {}
};

}  // namespace brellow
