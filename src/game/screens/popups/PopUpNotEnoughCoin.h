// The notice that the coins do not cover a bus: shown and hidden
// alternately, so a second show or hide changes nothing.
#pragma once

#include "game/ui/BaseUI.h"

namespace brellow {

class PopUpNotEnoughCoin final : public Popup {
public:
    /// True while the popup may be shown (it is down).
    bool isShowAvail = true;

    void Show() override;
    void Hide() override;
};

}  // namespace brellow
