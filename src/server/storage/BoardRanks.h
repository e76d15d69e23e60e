// Every player's place on the board in memory, for the SQLite back end: a
// rank is an order-statistics lookup (O(log n)) instead of counting the index
// entries ahead of the player (O(rank): 4 ms at 100,000 players). It mirrors
// best_scores, so it holds only while one server process owns the file,
// which is how SQLite is used (several processes share a PostgreSQL).
#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <functional>
#include <utility>

namespace server {

class BoardRanks {
public:
    /// A player's best `score`, set by the run `runSeq`, joins the board.
    void Add(std::int64_t score, std::int64_t runSeq) { tree_.insert(Key(score, runSeq)); }
    /// A best leaves (it was beaten); harmless when it is not there.
    void Remove(std::int64_t score, std::int64_t runSeq) { tree_.erase(Key(score, runSeq)); }
    void Clear() { tree_.clear(); }

    /// 1 + the bests ahead of (`score`, `runSeq`): higher, or equal and accepted earlier.
    [[nodiscard]] std::int64_t RankOf(std::int64_t score, std::int64_t runSeq) const {
        return static_cast<std::int64_t>(tree_.order_of_key(Key(score, runSeq))) + 1;
    }
    [[nodiscard]] std::int64_t size() const { return static_cast<std::int64_t>(tree_.size()); }

private:
    // Board order as ascending keys: a higher score first, then the earlier run.
    using Entry = std::pair<std::int64_t, std::int64_t>;
    static Entry Key(std::int64_t score, std::int64_t runSeq) { return {-score, runSeq}; }

    __gnu_pbds::tree<Entry, __gnu_pbds::null_type, std::less<Entry>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        tree_;
};

}  // namespace server
