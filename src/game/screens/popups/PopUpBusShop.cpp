#include "game/screens/popups/PopUpBusShop.h"

#include "game/flow/EscapeDetection.h"
#include "game/services/AppEventAnalytics.h"

#include "engine/Transform.h"
#include "engine/Ui.h"

namespace brellow {

void PopUpBusShop::Show() {
    Popup::Show();
    if (EscapeDetection::Instance) EscapeDetection::Instance->StartEscapeDetection([this] { Hide(); });
    if (AppEventAnalytics::Instance) AppEventAnalytics::Instance->LogVisitBusShopEvent();
}

void PopUpBusShop::Hide() {
    Popup::Hide();
    if (EscapeDetection::Instance) EscapeDetection::Instance->StopEscapeDetection(true);
    // A timer, not a task: the hide transition stops this component's tasks
    // when it ends, and the reset must come 0.4 s after hiding began.
    Invoke("WaitToResetPos", pointFourSec, [this] { WaitToResetPos(); });
}

void PopUpBusShop::WaitToResetPos() {
    if (!shopTransform) return;
    engine::Transform& list = shopTransform->transform();
    const engine::Vec3 position = list.position();
    list.SetPosition({position.x, 0, position.z});
}

}  // namespace brellow
