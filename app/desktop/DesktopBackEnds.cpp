#include "desktop/DesktopBackEnds.h"

#include "platform/sqlite/DefaultStorePath.h"
#include "platform/sqlite/OpenPreferenceStore.h"

#include <chrono>
#include <filesystem>
#include <iostream>

namespace desktop {

DesktopBackEnds::DesktopBackEnds()
    : random_(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

std::unique_ptr<DesktopBackEnds> DesktopBackEnds::Open(const DesktopOptions& options) {
    std::unique_ptr<DesktopBackEnds> b(new DesktopBackEnds());
    const std::filesystem::path storePath =
        options.storePath.empty() ? platform::DefaultStorePath() : std::filesystem::path(options.storePath);
    b->store_ = platform::OpenPreferenceStore(storePath);
    if (!options.tracePath.empty()) {
        b->trace_ = std::make_unique<sim::TraceWriter>(options.tracePath);
        if (!b->trace_->ok()) {
            std::cerr << "brellow: --trace: cannot write " << options.tracePath << "\n";
            return nullptr;
        }
    }
    std::filesystem::path analyticsPath = storePath;
    analyticsPath += ".analytics.jsonl";
    b->services_ = std::make_unique<platform::LocalServices>(*b->store_, b->trace_.get(), analyticsPath);
    b->services_->video().SetPlayedTimings();
    if (!options.recordPath.empty()) {
        std::string error;
        b->recording_ = WindowRecording::Open(options.recordPath, options.dataDirectory, b->systemClock_, error);
        if (!b->recording_) {
            std::cerr << "brellow: --record: " << error << "\n";
            return nullptr;
        }
        b->recording_->Begin(*b->store_, *b->services_, b->random_);
    }
    return b;
}

engine::Services DesktopBackEnds::engine() {
    engine::Services backEnds;
    backEnds.store = store_.get();
    backEnds.clock = recording_ ? &recording_->session().clock() : &systemClock_;
    backEnds.recorder = trace_.get();
    backEnds.random = &random_;
    backEnds.audio = &audio_;
    backEnds.application = &application_;
    return backEnds;
}

}  // namespace desktop
