/*
 * Opens its file once, then writes and flushes each event as it comes.
 */
#include "platform/services/JsonLineLog.h"

#include "engine/Log.h"

#include <string>

namespace platform {

JsonLineLog::JsonLineLog(std::filesystem::path path) : path_(std::move(path)) {
    if (!path_.empty()) out_.open(path_, std::ios::app);
}

void JsonLineLog::Append(std::string_view line) {
    if (path_.empty()) return;
    if (out_) {
        out_ << line << '\n';
        out_.flush();
    }
    // Tested after the flush, so a failed open and a failed write both end here.
    if (!out_ && !reported_) {
        reported_ = true;
        engine::Log::Warning("analytics: cannot write " + path_.string() + "; events of this session are dropped");
    }
}

}  // namespace platform
