// The phone platform's local notification service (reminders shown while
// the game is closed).
#pragma once

#include <string_view>

namespace engine {

class LocalNotificationService {
public:
    virtual ~LocalNotificationService() = default;

    virtual void Initialize() = 0;
    /// Cancels every pending notification of the game.
    virtual void CancelAll() = 0;
    /// Registers one notification shown `delaySeconds` from now.
    virtual void Schedule(int delaySeconds, std::string_view message, std::string_view title) = 0;
};

}  // namespace engine
