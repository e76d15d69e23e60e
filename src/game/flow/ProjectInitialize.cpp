/*
 * Sets frame rate and screen sleep in Awake, before Start clears pending reminders; without a
 * notification service the reminder steps are skipped.
 */
#include "game/flow/ProjectInitialize.h"

#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/services/LocalNotificationService.h"

namespace brellow {

void ProjectInitialize::Awake() {
    if (engine::Application* application = scene().services().application) {
        application->SetTargetFrameRate(60);
        application->SetScreenSleep(false);
    }
}

void ProjectInitialize::Start() {
    if (!notifications) return;
    notifications->Initialize();
    notifications->CancelAll();
}

void ProjectInitialize::OnDisable() {
    if (!notifications) return;
    // Clearing first keeps repeated disables from stacking reminders: only the one scheduled next
    // stays pending.
    notifications->CancelAll();
    notifications->Schedule(kReminderDelaySeconds, "Collect Your Offline Reward", "Brellow");
}

}  // namespace brellow
