#include "platform/web/WebPreferenceStore.h"

#include "engine/Log.h"

#include <cassert>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kFullMessage =
    "Your browser's storage for this game is full: progress from now on lasts only until the page closes.";
constexpr std::string_view kRefusedMessage =
    "This browser does not let the game save (storage is blocked): progress lasts only until the page closes.";

std::string EntryKey(std::string_view key) {
    std::string out(WebPreferenceStore::kPrefix);
    out += key;
    return out;
}

}  // namespace

WebPreferenceStore::WebPreferenceStore(ProblemHandler onProblem) : onProblem_(std::move(onProblem)) {
    available_ = LocalStorage::Available();
    if (available_) {
        Load();
    } else {
        Report(StorageResult::Refused);
    }
}

WebPreferenceStore::~WebPreferenceStore() {
    assert(batchDepth() == 0 && "store destroyed inside a batch");
    // Keep what an unbalanced batch or a failed commit left rather than lose it.
    SaveUnsaved();
}

void WebPreferenceStore::Load() {
    const int count = LocalStorage::Length();
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string> entry = LocalStorage::KeyAt(i);
        if (!entry || !entry->starts_with(kPrefix)) continue;
        const std::optional<std::string> text = LocalStorage::GetItem(*entry);
        if (!text) continue;
        const std::string_view key = std::string_view(*entry).substr(kPrefix.size());
        std::string problem;
        if (std::optional<PreferenceValue> value = DecodePreference(*text, problem)) {
            Loaded(key, std::move(*value));
        } else {
            engine::Log::Warning("localStorage entry \"" + *entry + "\" skipped: " + problem + " (left in place)");
        }
    }

    // A journal means a tab closed while a batch was being applied: finish it.
    const std::optional<std::string> journal = LocalStorage::GetItem(std::string(kJournalKey));
    if (!journal) return;
    std::string problem;
    std::optional<std::vector<PreferenceOp>> ops = DecodeJournal(*journal, problem);
    if (!ops) {
        // Written in one setItem, so a garbled one was edited by hand: the batch never began.
        engine::Log::Warning("localStorage entry \"" + std::string(kJournalKey) + "\" dropped: " + problem);
        LocalStorage::RemoveItem(std::string(kJournalKey));
        return;
    }
    for (const PreferenceOp& op : *ops) {
        if (!op.encoded) {
            Forget(op.key);
        } else if (std::optional<PreferenceValue> value = DecodePreference(*op.encoded, problem)) {
            Loaded(op.key, std::move(*value));
        }
    }
    pending_ = std::move(*ops);
    Persist();
}

bool WebPreferenceStore::Commit(const std::vector<Change>& changes) {
    if (!available_) return false;
    std::vector<PreferenceOp> ops;
    ops.reserve(changes.size());
    for (const Change& change : changes) {
        ops.push_back({std::string(change.key),
                       change.value ? std::optional<std::string>(EncodePreference(*change.value)) : std::nullopt});
    }
    // One entry alone is atomic already.
    if (pending_.empty() && ops.size() == 1) return Apply(ops.front());
    // Writes after an unapplied journal join it, so a replay keeps their order.
    std::vector<PreferenceOp> all = pending_;
    all.insert(all.end(), std::make_move_iterator(ops.begin()), std::make_move_iterator(ops.end()));
    const StorageResult journalled = LocalStorage::SetItem(std::string(kJournalKey), EncodeJournal(all));
    if (journalled != StorageResult::Ok) {
        // Nothing of this commit reached storage: it stays whole in memory only.
        Report(journalled);
        return false;
    }
    // From here the journal holds the commit: the next open replays what is not applied.
    pending_ = std::move(all);
    Persist();
    return true;
}

void WebPreferenceStore::Persist() {
    if (!available_ || pending_.empty()) return;
    for (const PreferenceOp& op : pending_) {
        // The journal stays until every op is in: the next open replays it.
        if (!Apply(op)) return;
    }
    pending_.clear();
    LocalStorage::RemoveItem(std::string(kJournalKey));
}

bool WebPreferenceStore::Apply(const PreferenceOp& op) {
    const std::string entry = EntryKey(op.key);
    const StorageResult result =
        op.encoded ? LocalStorage::SetItem(entry, *op.encoded) : LocalStorage::RemoveItem(entry);
    if (result != StorageResult::Ok) Report(result);
    return result == StorageResult::Ok;
}

void WebPreferenceStore::Report(StorageResult result) {
    bool& reported = result == StorageResult::Full ? reportedFull_ : reportedRefused_;
    if (reported) return;
    reported = true;
    const std::string_view message = result == StorageResult::Full ? kFullMessage : kRefusedMessage;
    engine::Log::Error(message);
    if (onProblem_) onProblem_(message);
}

}  // namespace platform
