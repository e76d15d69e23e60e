// Where LocalNotifications keeps the pending reminders between sessions: a
// table of the preference store's database on the desktop, a localStorage
// entry in the browser.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Notification {
    int delaySeconds = 0;
    std::string message;
    std::string title;

    friend bool operator==(const Notification&, const Notification&) = default;
};

class NotificationStorage {
public:
    virtual ~NotificationStorage() = default;

    /// Every pending reminder, oldest first; nullopt when they cannot be read (see Problem()).
    [[nodiscard]] virtual std::optional<std::vector<Notification>> Load() = 0;
    /// Stores one more reminder; false when it could not be stored (see Problem()).
    [[nodiscard]] virtual bool Append(const Notification& notification) = 0;
    /// Removes every stored reminder; false when they could not be removed (see Problem()).
    [[nodiscard]] virtual bool Clear() = 0;
    /// What the last failed call met, naming where the reminders live.
    [[nodiscard]] virtual std::string Problem() const = 0;
};

}  // namespace platform
