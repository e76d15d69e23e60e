/*
 * Switches full screens through a lookup in the designer-set list. Start hides every screen and
 * shows the main menu; after that each switch goes through Show, which moves the outgoing screen
 * into previousView so that the next switch can cut its hide short.
 */
#include "game/flow/ViewController.h"

#include "game/ui/BaseUI.h"

#include "engine/Log.h"
#include "engine/Scene.h"

#include <string>

namespace brellow {

void ViewController::Start() { Init(); }

void ViewController::Init() {
    for (const ScreenView& view : screens) {
        if (view.screen) view.screen->Disable();
    }
    Show(ScreenEnum::MainMenu);
}

int ViewController::GetScreen(ScreenEnum screen) const {
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].screenName == screen) return static_cast<int>(i);
    }
    return -1;
}

void ViewController::Show(ScreenEnum screen) {
    const int index = GetScreen(screen);
    if (index < 0 || !screens[static_cast<std::size_t>(index)].screen) {
        // Refused before anything hides, so the view stays usable.
        engine::Log::Error("ViewController: no screen \"" + std::string(ToString(screen)) + "\" in screens");
        return;
    }
    if (currentView) {
        // Must run before previousView is overwritten, since the older screen would then be out of
        // reach with its hide unfinished.
        if (previousView) previousView->EndHideAnimation();
        previousView = currentView;
        currentView->Hide();
    }
    currentView = screens[static_cast<std::size_t>(index)].screen;
    currentName_ = screen;
    scene().Record("screen", ToString(screen));
    currentView->Show();
}

// currentName_ starts as MainMenu, so currentView decides whether anything has been shown yet.
std::string_view ViewController::CurrentScreenName() const { return currentView ? ToString(currentName_) : std::string_view{}; }

}  // namespace brellow
