/*
 * Holds the pending reminders in a list and repeats each change in the storage, list first. The
 * list is loaded once, at construction; after the first storage failure it serves alone.
 */
#include "platform/services/LocalNotifications.h"

#include "engine/Log.h"

#include <string>

namespace platform {

LocalNotifications::LocalNotifications(NotificationStorage* storage) : storage_(storage) {
    if (!storage_) return;
    if (std::optional<std::vector<Notification>> stored = storage_->Load()) {
        pending_ = std::move(*stored);
    } else {
        Abandon();
    }
}

void LocalNotifications::Abandon() {
    // Problem() is read through the pointer, so the message has to be built before the pointer is
    // cleared.
    engine::Log::Error("notifications: " + storage_->Problem() + "; reminders of this session are kept in memory only");
    storage_ = nullptr;
}

void LocalNotifications::CancelAll() {
    pending_.clear();
    if (storage_ && !storage_->Clear()) Abandon();
}

void LocalNotifications::Schedule(int delaySeconds, std::string_view message, std::string_view title) {
    pending_.push_back({delaySeconds, std::string(message), std::string(title)});
    if (storage_ && !storage_->Append(pending_.back())) Abandon();
}

}  // namespace platform
