// The exit question, opened and closed by the back button on the main menu.
#pragma once

#include "game/ui/BaseUI.h"

namespace brellow {

class PopUpExit final : public Popup {
public:
    void Show() override;
    /// Base hide; the main menu's back-button watch starts again.
    void Hide() override;
    /// Closes the game as the platform allows.
    void YesClick();
};

}  // namespace brellow
