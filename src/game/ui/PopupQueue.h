// Popups that open on their own (the offline earnings, the daily reward, a
// level-up) take turns: one that opens while another popup is up waits, and
// opens once no popup is up any more (its surface off, its hide transition
// over). Two popups showing at once would share one transition asset, and
// the one below would be left off screen behind a backdrop.
#pragma once

#include "game/core/Singleton.h"

#include <deque>
#include <functional>
#include <vector>

namespace brellow {

class Popup;

class PopupQueue final : public Singleton<PopupQueue> {
public:
    /// Runs `show` now when no other popup is up (or there is no queue),
    /// else when its turn comes; a popup already waiting keeps its place.
    static void Open(Popup& popup, std::function<void()> show);
    /// Whether `popup` is waiting for its turn.
    [[nodiscard]] bool Waiting(const Popup& popup) const;
    /// The popups waiting, first in line first (for tools).
    [[nodiscard]] std::vector<const Popup*> WaitingPopups() const;

protected:
    void Update() override;

private:
    /// Whether a popup other than `except` is up.
    [[nodiscard]] bool AnyPopupUp(const Popup* except) const;

    struct Turn {
        Popup* popup;
        std::function<void()> show;
    };
    std::deque<Turn> waiting_;
};

}  // namespace brellow
