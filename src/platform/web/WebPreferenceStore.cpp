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
    assert(batchDepth_ == 0 && "store destroyed inside a batch");
    // Keep what an unbalanced batch wrote rather than lose it.
    if (!staged_.empty()) Commit(std::exchange(staged_, {}));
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
            cache_.Set(key, std::move(*value));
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
            cache_.DeleteKey(op.key);
        } else if (std::optional<PreferenceValue> value = DecodePreference(*op.encoded, problem)) {
            cache_.Set(op.key, std::move(*value));
        }
    }
    pending_ = std::move(*ops);
    Flush();
}

void WebPreferenceStore::Write(std::string_view key, PreferenceValue value) {
    Stage({std::string(key), EncodePreference(value)});
    // The cache takes the value even when the browser did not, so play goes on.
    cache_.Set(key, std::move(value));
}

void WebPreferenceStore::DeleteKey(std::string_view key) {
    Stage({std::string(key), std::nullopt});
    cache_.DeleteKey(key);
}

void WebPreferenceStore::Stage(PreferenceOp op) {
    if (batchDepth_ == 0) {
        std::vector<PreferenceOp> ops;
        ops.push_back(std::move(op));
        Commit(std::move(ops));
        return;
    }
    // A later write of the same key in the batch replaces the earlier one.
    for (PreferenceOp& staged : staged_) {
        if (staged.key == op.key) {
            staged = std::move(op);
            return;
        }
    }
    staged_.push_back(std::move(op));
}

void WebPreferenceStore::EndBatch() {
    assert(batchDepth_ > 0 && "EndBatch without BeginBatch");
    if (batchDepth_ == 0 || --batchDepth_ > 0 || staged_.empty()) return;
    Commit(std::exchange(staged_, {}));
}

void WebPreferenceStore::Commit(std::vector<PreferenceOp> ops) {
    if (!available_) return;
    // One entry alone is atomic already.
    if (pending_.empty() && ops.size() == 1) {
        (void)Apply(ops.front());
        return;
    }
    // Writes after an unapplied journal join it, so a replay keeps their order.
    std::vector<PreferenceOp> all = pending_;
    all.insert(all.end(), std::make_move_iterator(ops.begin()), std::make_move_iterator(ops.end()));
    const StorageResult journalled = LocalStorage::SetItem(std::string(kJournalKey), EncodeJournal(all));
    if (journalled != StorageResult::Ok) {
        // Nothing of this batch reached storage: it stays whole in memory only.
        Report(journalled);
        return;
    }
    pending_ = std::move(all);
    Flush();
}

void WebPreferenceStore::Flush() {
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
