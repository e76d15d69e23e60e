// Shows exactly one full screen at a time: hides the one in view (cutting
// short the hide before it) and shows the one asked for. Popups are not
// managed here.
#pragma once

#include "game/core/Singleton.h"
#include "game/flow/ScreenEnum.h"

#include <string_view>
#include <vector>

namespace brellow {

class Screens;

class ViewController : public Singleton<ViewController> {
public:
    struct ScreenView {
        Screens* screen = nullptr;
        ScreenEnum screenName = ScreenEnum::MainMenu;
    };

    Screens* currentView = nullptr;   ///< the screen in view; null until the first Show
    Screens* previousView = nullptr;  ///< the screen hidden last
    std::vector<ScreenView> screens;  ///< designer-set: one entry per ScreenEnum value

    /// Every screen off at once (no transition), then Show(MainMenu).
    void Init();
    /// Hides the screen in view and shows `screen`. Records a "screen" trace event.
    /// A screen with no entry is refused (logged) and the view is left as it is.
    void Show(ScreenEnum screen);
    /// Index of the first entry named `screen`, or -1.
    [[nodiscard]] int GetScreen(ScreenEnum screen) const;

    /// The name of the screen in view ("" before the first Show).
    [[nodiscard]] std::string_view CurrentScreenName() const;

protected:
    void Start() override;

private:
    ScreenEnum currentName_ = ScreenEnum::MainMenu;
};

}  // namespace brellow
