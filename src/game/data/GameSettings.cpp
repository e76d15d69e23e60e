/*
 * Fills a GameSettings from the settings root, one section after another. Faults found by the
 * readers and by the checks here land in the same error list and none stops the reading, so the
 * returned value is fit for use only when that list is empty.
 */
#include "game/data/GameSettings.h"

#include "platform/common/OpenableUrl.h"

namespace brellow::data {

GameSettings LoadGameSettings(const DataNode& root) {
    GameSettings settings;

    const DataNode prefs = root.Object("preferences");
    settings.prefs.privateKey = prefs.String("privateKey");
    const std::vector<std::string> keys = prefs.StringArray("keys", 4);
    // An empty list falls through both branches because StringArray has already reported it.
    if (keys.size() == settings.prefs.keys.size()) {
        for (std::size_t i = 0; i < keys.size(); ++i) settings.prefs.keys[i] = keys[i];
        if (const std::string problem = settings.prefs.Problem(); !problem.empty()) {
            // The problem text's opening word picks the field to blame: rfind from position 0 can
            // match only at the very start.
            prefs.Fail(problem.rfind("privateKey", 0) == 0 ? "privateKey" : "keys", problem);
        }
    } else if (!keys.empty()) {
        prefs.Fail("keys", "exactly 4 texts");
    }

    const DataNode ads = root.Object("ads");
    settings.androidAdGameId = ads.String("androidGameId");
    settings.iosAdGameId = ads.String("iosGameId");
    settings.rewardedPlacement = ads.String("rewardedPlacement");
    settings.adTestMode = ads.Bool("testMode");

    const DataNode services = root.Object("services");
    settings.leaderboardId = services.String("leaderboardId");
    settings.storeUrl = services.String("storeUrl");
    settings.creditsUrl = services.String("creditsUrl");
    // Handed to the system or the browser to open: checked by the openers' own rule.
    for (const auto& [field, url] : {std::pair{"storeUrl", &settings.storeUrl}, std::pair{"creditsUrl", &settings.creditsUrl}}) {
        // An empty address was already reported by String, so it is not reported twice.
        if (!url->empty() && !platform::IsOpenableUrl(*url)) services.Fail(field, platform::kOpenableUrlRule);
    }
    settings.scoreServer = services.StringOr("scoreServer", "");
    return settings;
}

}  // namespace brellow::data
