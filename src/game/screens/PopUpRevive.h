// The revive offer after a failed run (its 5 s countdown runs in the run
// lifecycle): watch a video to go on, or close to give up.
#pragma once

#include "game/ui/BaseUI.h"

namespace brellow {

class PopUpRevive : public Popup {
public:
    void Show() override;
    /// Input off (GameStateManager::eventSystem), then the base hide.
    void Hide() override;

    /// Plays the revive video; with no video ready it declines instead.
    void WatchVideoAd();
    /// Gives up the run.
    void CloseButton();
};

}  // namespace brellow
