// Where LocalLeaderboard keeps the reported scores between sessions: a
// table of the preference store's database on the desktop, a localStorage
// entry in the browser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScoreRecord {
    std::string leaderboard;
    std::int64_t score = 0;

    friend bool operator==(const ScoreRecord&, const ScoreRecord&) = default;
};

class ScoreStorage {
public:
    virtual ~ScoreStorage() = default;

    /// Every stored score, oldest first; nullopt when they cannot be read (see Problem()).
    [[nodiscard]] virtual std::optional<std::vector<ScoreRecord>> Load() = 0;
    /// Stores one more score; false when it could not be stored (see Problem()).
    [[nodiscard]] virtual bool Append(const ScoreRecord& record) = 0;
    /// What the last failed call met, naming where the scores live.
    [[nodiscard]] virtual std::string Problem() const = 0;
};

}  // namespace platform
