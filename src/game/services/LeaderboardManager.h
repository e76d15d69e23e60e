// Adapter to the platform's leaderboard: sign-in at start, the new high
// score reported, the leaderboard view. Its operations are static; they act
// through the manager that exists (none: nothing happens).
#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class LeaderboardService;
}

namespace brellow {

class LeaderboardManager final : public engine::Component {
public:
    /// The leaderboard's identifier in the platform service (settings).
    static std::string leaderboard;

    static void AuthenticateToGameCenter();
    /// Reports `score` when the local user is signed in; otherwise it is dropped.
    static void ReportScore(int score);
    static void ShowLeaderboard();

    /// Set by the scene builder (null: no leaderboard on this platform).
    engine::LeaderboardService* service = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static LeaderboardManager* active_;
};

}  // namespace brellow
