// The bus shop's popup (the entries are ShopManager's): the back button
// closes it, and its list is back at its start 0.4 s after each hide.
#pragma once

#include "game/ui/BaseUI.h"

namespace engine {
class RectTransform;
}

namespace brellow {

class PopUpBusShop final : public Popup {
public:
    static constexpr float pointFourSec = 0.4f;

    /// Designer-set: the shop's list.
    engine::RectTransform* shopTransform = nullptr;

    /// Base show; the back button hides it; reports the shop visit.
    void Show() override;
    /// Base hide; the main menu's back-button watch again; the list reset 0.4 s later.
    void Hide() override;

private:
    void WaitToResetPos();
};

}  // namespace brellow
