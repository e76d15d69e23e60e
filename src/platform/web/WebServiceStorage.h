// The local services' storage in the browser: the leaderboard's scores, the
// pending reminders and the last analytics lines, each in one localStorage
// entry beside the preference store's. Their keys start "brellow~", like
// the store's journal, so the store (which reads "brellow:" keys) never
// takes them for preferences.
#pragma once

#include "platform/services/LocalServices.h"

#include <string_view>

namespace platform {

inline constexpr std::string_view kScoresEntry = "brellow~leaderboard_scores";
inline constexpr std::string_view kNotificationsEntry = "brellow~local_notifications";
inline constexpr std::string_view kAnalyticsEntry = "brellow~analytics";
/// The score server's player and queue (ScoreServerClient).
inline constexpr std::string_view kScoreServerEntry = "brellow~score_server";

/// Reads the three entries now.
[[nodiscard]] LocalServiceStorage WebServiceStorage();

}  // namespace platform
