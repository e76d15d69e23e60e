/*
 * Switches a screen's canvas on and off, directly or through its two transitions. Show and Hide
 * each finish the opposite transition first if it is running, so that its end step and event still
 * happen. The transitions call back into Disable and the ended events, and Popup adds trace
 * records after the same calls.
 */
#include "game/ui/BaseUI.h"

#include "game/ui/UITransition.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace brellow {

void BaseUI::Awake() {
    const auto& children = gameObject().children();
    // Child 0 stays still (backdrop); child 1 is what the transitions move.
    content = children.size() > 1 ? children[1] : nullptr;
    canvas = gameObject().GetComponent<engine::Canvas>();
}

bool BaseUI::IsVisible() const { return canvas && canvas->enabled(); }

void BaseUI::Show() {
    if (!showAnimation) {
        if (canvas) canvas->SetEnabled(true);
        return;
    }
    // Must come before Animate, which stops all tasks and would cut a running hide off without its
    // end step and OnHideEnded.
    EndHideAnimation();
    showAnimation->Animate(this);
}

void BaseUI::Hide() {
    if (!hideAnimation) {
        if (canvas) canvas->SetEnabled(false);
        return;
    }
    EndShowAnimation();
    hideAnimation->Animate(this);
}

void BaseUI::Disable() {
    if (canvas) canvas->SetEnabled(false);
}

void BaseUI::EndShowAnimation() {
    if (showAnimation && showAnimation->isAnimationRunning) showAnimation->OnAnimationEnd(this);
}

void BaseUI::EndHideAnimation() {
    if (hideAnimation && hideAnimation->isAnimationRunning) hideAnimation->OnAnimationEnd(this);
}

void Popup::Show() {
    BaseUI::Show();
    scene().Record("popup", EventName(shownEvent_, " shown"));
}

void Popup::Hide() {
    BaseUI::Hide();
    // Recorded once the hide has been started; with a transition the canvas may still be on.
    scene().Record("popup", EventName(hiddenEvent_, " hidden"));
}

const std::string& Popup::EventName(std::string& cached, std::string_view verb) {
    // Built on first use, not per show: the revive offer opens mid-run.
    if (cached.empty()) cached.append(gameObject().name()).append(verb);
    return cached;
}

void Popup::Show(const std::string& /*title*/, const std::string& /*description*/) {
    if (canvas) canvas->SetEnabled(true);
}

}  // namespace brellow
