// What the window game runs on: the SQLite store, the real clock (or, under
// --record, the recording's), the random numbers, the sound, the application,
// the --trace file and the platform services' stand-ins; with a score server
// (settings.json or --score-server) or --runs, the recorder of each run that
// reports a score and where its replay goes.
#pragma once

#include "desktop/DesktopOptions.h"
#include "desktop/WindowRecording.h"
#include "sim/RunReporting.h"
#include "sim/TraceWriter.h"

#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "game/data/GameSettings.h"
#include "platform/common/SystemClock.h"
#include "platform/desktop/DesktopApplication.h"
#include "platform/http/HttplibClient.h"
#include "platform/services/ScoreServerClient.h"
#include "platform/openal/DeferredAudio.h"
#include "platform/services/LocalServices.h"

#include <memory>

namespace host {
class GameHost;
}

namespace desktop {

class DesktopBackEnds {
public:
    /// Null with the reason on standard error: a --trace or --record file
    /// that cannot be written, or broken store settings.
    [[nodiscard]] static std::unique_ptr<DesktopBackEnds> Open(const DesktopOptions& options);

    /// The engine's back ends, for the game host.
    [[nodiscard]] engine::Services engine();
    [[nodiscard]] platform::LocalServices& services() { return *services_; }
    [[nodiscard]] platform::DesktopApplication& application() { return application_; }
    [[nodiscard]] platform::DeferredAudio& audio() { return audio_; }
    [[nodiscard]] sim::TraceWriter* trace() { return trace_.get(); }
    /// The recorded session under --record, else null.
    [[nodiscard]] sim::RecordedSession* session() { return recording_ ? &recording_->session() : nullptr; }
    /// The recorder of each run, with a score server or --runs, else null.
    [[nodiscard]] sim::RunRecorder* runs() { return runs_ ? &runs_->recorder() : nullptr; }
    /// The score server's client when one is named, else null.
    [[nodiscard]] platform::ScoreServerClient* scoreServer() { return scoreServer_.get(); }

    /// The game has started on `host`: its runs are recorded, its Top view shows the server's board.
    void Attach(host::GameHost& host);
    /// The game quits: a run in progress is dropped.
    void Detach();

private:
    DesktopBackEnds();
    /// The score server's client and the run recorder the options ask for; false with the reason on standard error.
    bool OpenRunReports(const DesktopOptions& options);

    std::unique_ptr<engine::PreferenceStore> store_;
    platform::SystemClock systemClock_;
    engine::Random random_;
    platform::DeferredAudio audio_;  // opened after the first frame; no device: one message, then silent play
    platform::DesktopApplication application_;
    std::unique_ptr<sim::TraceWriter> trace_;
    std::unique_ptr<platform::LocalServices> services_;
    std::unique_ptr<WindowRecording> recording_;
    std::uint64_t seed_;  // the generator's, named in each run's replay
    brellow::data::GameSettings settings_;  // the run recorder keeps its keys
    std::unique_ptr<platform::HttplibClient> http_;
    std::unique_ptr<platform::ScoreServerClient> scoreServer_;
    std::unique_ptr<sim::RunReporting> runs_;
};

}  // namespace desktop
