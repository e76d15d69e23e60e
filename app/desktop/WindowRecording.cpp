/*
 * Opens the recording's file, loads the settings that describe the store, and ties a recorded
 * session to both, so that Begin can seed the game and write the set-up.
 */
#include "desktop/WindowRecording.h"

#include "game/scene/GameData.h"

namespace desktop {

std::unique_ptr<WindowRecording> WindowRecording::Open(const std::string& path, const std::string& dataDirectory,
                                                       const engine::WallClock& realClock, std::string& error) {
    std::unique_ptr<WindowRecording> recording(new WindowRecording());
    recording->file_.reset(std::fopen(path.c_str(), "w"));
    if (!recording->file_) {
        error = "cannot write " + path;
        return nullptr;
    }
    brellow::data::DataErrors errors;
    recording->settings_ = brellow::LoadSettings(dataDirectory, errors);
    if (!errors.empty()) {
        error = errors.Report();
        return nullptr;
    }
    // The callback keeps the bare file pointer, so the file must stay open as long as the session;
    // `file_` is declared before `session_` and therefore closed after it. Flushing each piece
    // hands it to the system at once.
    recording->session_ = std::make_unique<sim::RecordedSession>(realClock, [file = recording->file_.get()](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fflush(file);
    });
    return recording;
}

void WindowRecording::Begin(engine::PreferenceStore& store, platform::LocalServices& services, engine::Random& random) {
    random.Seed(session_->seed());
    session_->Begin(store, settings_.prefs, services, "the desktop window");
}

}  // namespace desktop
