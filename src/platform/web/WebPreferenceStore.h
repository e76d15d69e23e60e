// Preference store in the browser's localStorage: key K is the entry
// "brellow:K" holding tagged text ("i:42", "f:0.5", "s:text").
//
// Every entry is cached in memory when the store opens, so reads never call
// into the browser. A commit of one key is one setItem. A commit of several
// is written first as one journal entry ("brellow~journal"), then applied,
// then the journal removed; opening the store replays a journal left behind,
// so a tab closed at any instant leaves a commit wholly there or not at all.
// When the journal does not fit (storage full) nothing of the commit is
// written and its keys go with the next one; the problem is reported once
// and play goes on from memory.
#pragma once

#include "platform/memory/CachedPreferenceStore.h"
#include "platform/web/LocalStorage.h"
#include "platform/web/PreferenceText.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WebPreferenceStore final : public CachedPreferenceStore {
public:
    /// Told once per kind of storage problem, with a sentence for the player.
    using ProblemHandler = std::function<void(std::string_view message)>;

    inline static constexpr std::string_view kPrefix = "brellow:";
    inline static constexpr std::string_view kJournalKey = "brellow~journal";

    /// Reads every entry (replaying a journal left by a closed tab).
    explicit WebPreferenceStore(ProblemHandler onProblem = {});
    ~WebPreferenceStore() override;

    /// False when localStorage is refused: nothing is saved this session.
    [[nodiscard]] bool persistent() const { return available_; }

private:
    void Load();
    [[nodiscard]] bool Commit(const std::vector<Change>& changes) override;
    /// Retries a journal that could not be applied; localStorage itself needs no flush.
    void Persist() override;
    [[nodiscard]] bool Apply(const PreferenceOp& op);
    void Report(StorageResult result);

    ProblemHandler onProblem_;
    std::vector<PreferenceOp> pending_;  // journalled but not yet all applied
    bool available_ = false;
    bool reportedFull_ = false;
    bool reportedRefused_ = false;
};

}  // namespace platform
