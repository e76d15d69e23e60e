/*
 * Forwards each call to the inner store and counts writes and commits on the side. Reads and
 * flushes leave the counters alone; setters and deletes count once the inner call has returned.
 */
#include "platform/common/CountingPreferenceStore.h"

#include <string>

namespace platform {

int CountingPreferenceStore::GetInt(std::string_view key, int defaultValue) const { return inner_.GetInt(key, defaultValue); }

float CountingPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return inner_.GetFloat(key, defaultValue);
}

std::string CountingPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return inner_.GetString(key, defaultValue);
}

void CountingPreferenceStore::SetInt(std::string_view key, int value) {
    inner_.SetInt(key, value);
    Wrote();
}

void CountingPreferenceStore::SetFloat(std::string_view key, float value) {
    inner_.SetFloat(key, value);
    Wrote();
}

void CountingPreferenceStore::SetString(std::string_view key, std::string_view value) {
    inner_.SetString(key, value);
    Wrote();
}

bool CountingPreferenceStore::HasKey(std::string_view key) const { return inner_.HasKey(key); }

void CountingPreferenceStore::DeleteKey(std::string_view key) {
    inner_.DeleteKey(key);
    Wrote();
}

void CountingPreferenceStore::BeginBatch() {
    inner_.BeginBatch();
    ++batchDepth_;
}

void CountingPreferenceStore::EndBatch() {
    inner_.EndBatch();
    // Only the outermost end commits: begin, begin, end, end adds one, even if nothing was
    // written. An unmatched end is still forwarded but not counted.
    if (batchDepth_ > 0 && --batchDepth_ == 0) ++commits_;
}

void CountingPreferenceStore::Flush() { inner_.Flush(); }

void CountingPreferenceStore::Wrote() {
    ++writes_;
    // Inside a batch the commit is left to EndBatch, so three batched writes add three writes but
    // one commit.
    if (batchDepth_ == 0) ++commits_;
}

}  // namespace platform
