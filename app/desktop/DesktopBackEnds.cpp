/*
 * Builds the window game's back ends from the command-line options and lends them out as plain
 * pointers. Open goes in order of need: the store, the trace, the services that use both, the
 * recording, and last the run reports, which take the services. A trace, recording or runs folder
 * that cannot be opened prints its reason and drops the half-built object. Attach then ties the
 * run recorder and the score board to a started game, and Detach lets the recorder go.
 */
#include "desktop/DesktopBackEnds.h"

#include "game/scene/GameData.h"

#include "host/GameHost.h"
#include "platform/sqlite/DefaultStorePath.h"
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/sqlite/SqliteServiceStorage.h"

#include <chrono>
#include <filesystem>
#include <iostream>

namespace desktop {

DesktopBackEnds::DesktopBackEnds()
    : random_(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())),
      seed_(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
    // random_ is declared before seed_ and so initialised first, from a clock reading of its own.
    // Seeding it again makes seed_ the value the generator really starts from.
    random_.Seed(seed_);
}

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
    // += extends the file name where /= would add a folder: game.db gives game.db.analytics.jsonl
    // beside it.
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
        // Attach later hands seed_ to the run recorder, so under --record it has to be the
        // session's seed.
        b->seed_ = b->recording_->session().seed();
    }
    if (!b->OpenRunReports(options)) return nullptr;
    return b;
}

bool DesktopBackEnds::OpenRunReports(const DesktopOptions& options) {
    brellow::data::DataErrors errors;
    settings_ = brellow::LoadSettings(options.dataDirectory, errors);
    // Broken data is reported as the game starts.
    const std::string url = options.scoreServer.empty() ? settings_.scoreServer : options.scoreServer;
    platform::ReplayedLeaderboard::Sink sink;
    if (!options.runsDirectory.empty()) {
        std::error_code made;
        std::filesystem::create_directories(options.runsDirectory, made);
        if (made) {
            std::cerr << "brellow: --runs: cannot make " << options.runsDirectory << ": " << made.message() << "\n";
            return false;
        }
        sink = sim::RunFiles(options.runsDirectory, std::cerr);
    }
    // Neither broken settings nor having nowhere to send runs is a failure here: runs_ and
    // scoreServer_ stay null, and Attach and Detach skip them.
    if (!errors.empty() || (url.empty() && !sink)) return true;
    if (!url.empty()) {
        http_ = std::make_unique<platform::HttplibClient>(url);
        scoreServer_ = std::make_unique<platform::ScoreServerClient>(*http_, platform::ServiceTextEntry(*store_, "score_server"),
                                                                     systemClock_);
        // Wraps the file sink, which is empty without --runs, so that a score goes to both places.
        // The files come first because the move gives the replay away to the client. The raw
        // pointer holds because runs_ is declared after scoreServer_ and so destroyed before it.
        sink = [files = std::move(sink), client = scoreServer_.get()](std::int64_t score, std::string replay) {
            if (files) files(score, replay);
            client->Submit(score, std::move(replay));
        };
    }
    runs_ = std::make_unique<sim::RunReporting>(settings_.prefs, *services_, "a run in the desktop window", trace_.get(),
                                                std::move(sink));
    return true;
}

void DesktopBackEnds::Attach(host::GameHost& host) {
    if (runs_) runs_->recorder().Attach(host.scene(), *store_, *engine().clock, seed_);
    if (scoreServer_) host.leaderboardView().ShowGlobal(scoreServer_->board(), [client = scoreServer_.get()] { client->RefreshBoard(); });
}

void DesktopBackEnds::Detach() {
    if (runs_) runs_->recorder().Detach();
}

engine::Services DesktopBackEnds::engine() {
    engine::Services backEnds;
    backEnds.store = store_.get();
    backEnds.clock = recording_ ? &recording_->session().clock() : &systemClock_;
    // The cast gives both branches one type, EventRecorder*.
    backEnds.recorder = runs_ ? static_cast<engine::EventRecorder*>(&runs_->recorder()) : trace_.get();
    backEnds.random = &random_;
    backEnds.audio = &audio_;
    backEnds.application = &application_;
    return backEnds;
}

}  // namespace desktop
