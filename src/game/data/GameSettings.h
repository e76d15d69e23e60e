// Settings of the outside services and of the protected store, from
// assets/data/settings.json.
#pragma once

#include "game/core/PrefsKeys.h"
#include "game/data/DataReader.h"

#include <string>

namespace brellow::data {

struct GameSettings {
    PrefsKeys prefs;                 ///< tamper-check texts; fixed for the life of the game
    std::string androidAdGameId;     ///< rewarded-video service identifiers
    std::string iosAdGameId;
    std::string rewardedPlacement;   ///< the placement every rewarded video is asked for
    bool adTestMode = true;
    std::string leaderboardId;
    std::string storeUrl;            ///< the rate-us button opens it
    std::string creditsUrl;
    /// The score server's address ("http://127.0.0.1:8787"); empty: the local leaderboard only.
    std::string scoreServer;
};

/// Reads the settings file's root; every fault goes to the node's errors.
[[nodiscard]] GameSettings LoadGameSettings(const DataNode& root);

}  // namespace brellow::data
