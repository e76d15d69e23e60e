/*
 * Backs the local services with the browser: the line log and the two text stores each get sole
 * ownership of a localStorage entry of their own, so their saved data stays apart under separate
 * keys.
 */
#include "platform/web/WebServiceStorage.h"

#include "platform/services/RecentLineLog.h"
#include "platform/services/TextServiceStorage.h"
#include "platform/web/LocalStorageEntry.h"

namespace platform {

namespace {
std::unique_ptr<TextEntry> Entry(std::string_view key) { return std::make_unique<LocalStorageEntry>(std::string(key)); }
}  // namespace

LocalServiceStorage WebServiceStorage() {
    LocalServiceStorage storage;
    storage.analytics = std::make_unique<RecentLineLog>(Entry(kAnalyticsEntry));
    storage.scores = std::make_unique<TextScoreStorage>(Entry(kScoresEntry));
    storage.notifications = std::make_unique<TextNotificationStorage>(Entry(kNotificationsEntry));
    return storage;
}

}  // namespace platform
