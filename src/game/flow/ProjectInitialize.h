// Device set-up: 60 frames a second, no screen sleep, pending reminders
// cleared at start; whenever it is disabled (the game quits) one reminder to
// collect the offline earnings is scheduled 4 hours ahead.
#pragma once

#include "engine/Component.h"

namespace engine {
class LocalNotificationService;
}

namespace brellow {

class ProjectInitialize final : public engine::Component {
public:
    static constexpr int kReminderDelaySeconds = 14400;

    /// Set by the scene builder (null: no reminders on this platform).
    engine::LocalNotificationService* notifications = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
};

}  // namespace brellow
