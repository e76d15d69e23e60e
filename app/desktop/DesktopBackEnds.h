// What the window game runs on: the SQLite store, the real clock (or, under
// --record, the recording's), the random numbers, the sound, the application,
// the --trace file and the platform services' stand-ins.
#pragma once

#include "desktop/DesktopOptions.h"
#include "desktop/WindowRecording.h"
#include "sim/TraceWriter.h"

#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "platform/common/SystemClock.h"
#include "platform/desktop/DesktopApplication.h"
#include "platform/openal/DeferredAudio.h"
#include "platform/services/LocalServices.h"

#include <memory>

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

private:
    DesktopBackEnds();

    std::unique_ptr<engine::PreferenceStore> store_;
    platform::SystemClock systemClock_;
    engine::Random random_;
    platform::DeferredAudio audio_;  // opened after the first frame; no device: one message, then silent play
    platform::DesktopApplication application_;
    std::unique_ptr<sim::TraceWriter> trace_;
    std::unique_ptr<platform::LocalServices> services_;
    std::unique_ptr<WindowRecording> recording_;
};

}  // namespace desktop
