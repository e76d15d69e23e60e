/*
 * Open either runs the caller's show function at once or stores it as a Turn, and Update releases
 * at most one Turn a frame, when no popup is visible. Visibility is read from the scene's objects
 * each time, not tracked here. The stored popup pointer only identifies the entry; the function
 * does the opening.
 */
#include "game/ui/PopupQueue.h"

#include "game/ui/BaseUI.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace brellow {

void PopupQueue::Open(Popup& popup, std::function<void()> show) {
    PopupQueue* queue = Instance;
    // A non-empty line also holds newcomers back, so none overtakes the popups queued before it.
    if (!queue || (queue->waiting_.empty() && !queue->AnyPopupUp(&popup))) {
        show();
        return;
    }
    if (!queue->Waiting(popup)) queue->waiting_.push_back({&popup, std::move(show)});
}

bool PopupQueue::Waiting(const Popup& popup) const {
    for (const Turn& turn : waiting_) {
        if (turn.popup == &popup) return true;
    }
    return false;
}

std::vector<const Popup*> PopupQueue::WaitingPopups() const {
    std::vector<const Popup*> popups;
    for (const Turn& turn : waiting_) popups.push_back(turn.popup);
    return popups;
}

void PopupQueue::Update() {
    if (waiting_.empty() || AnyPopupUp(nullptr)) return;
    Turn next = std::move(waiting_.front());
    // Removed before it runs, so a show() that calls Open again does not find its own old entry.
    waiting_.pop_front();
    next.show();
}

bool PopupQueue::AnyPopupUp(const Popup* except) const {
    for (const auto& object : scene().objects()) {
        if (object->destroyed()) continue;
        const auto* popup = object->GetComponent<Popup>();
        if (popup && popup != except && popup->IsVisible()) return true;
    }
    return false;
}

}  // namespace brellow
