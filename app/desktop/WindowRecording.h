// `brellow --record FILE`: the session written to FILE as a brellow-sim
// script while it is played (sim::RecordedSession), line by line, so a crash
// leaves the recording up to its last frame.
#pragma once

#include "sim/RecordedSession.h"

#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "game/data/GameSettings.h"
#include "platform/services/LocalServices.h"

#include <cstdio>
#include <memory>
#include <string>

namespace desktop {

class WindowRecording {
public:
    /// Null with `error` set when `path` cannot be written or the store's
    /// settings in `dataDirectory` are broken. `realClock` is kept.
    [[nodiscard]] static std::unique_ptr<WindowRecording> Open(const std::string& path, const std::string& dataDirectory,
                                                               const engine::WallClock& realClock, std::string& error);

    /// Seeds the game's `random` from the recording and writes the set-up of `store` and `services`.
    void Begin(engine::PreferenceStore& store, platform::LocalServices& services, engine::Random& random);
    [[nodiscard]] sim::RecordedSession& session() { return *session_; }

private:
    WindowRecording() = default;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
    brellow::data::GameSettings settings_;
    std::unique_ptr<sim::RecordedSession> session_;
};

}  // namespace desktop
