// The upgrade notice: the bus upgrades fill in its picture and text, show it
// and hide it 1.5 s later.
#pragma once

#include "game/ui/BaseUI.h"

namespace brellow {

class PopUpUpdate final : public Popup {
public:
    void Show() override;
    void Hide() override;
};

}  // namespace brellow
