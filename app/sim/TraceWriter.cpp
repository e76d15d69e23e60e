/*
 * Turns each recorded event into one JSON line for a file or a callback. Record and RecordSound
 * both end in Write, which adds the session, frame and time last stamped. BeginFrame must
 * therefore come before the scene runs that frame, or its events carry the previous moment.
 */
#include "sim/TraceWriter.h"

#include "sim/JsonLine.h"

#include <algorithm>
#include <cmath>

namespace sim {

TraceWriter::TraceWriter(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}

TraceWriter::~TraceWriter() {
    if (file_) std::fclose(file_);
}

void TraceWriter::BeginFrame(int session, const engine::Scene& scene, double deltaSeconds) {
    const double delta = std::clamp(deltaSeconds, 0.0, static_cast<double>(scene.time().maximumDeltaTime));
    // The scene has not counted this frame yet: after frame 41 at 2.0 s, a delta of 0.5 under a
    // maximum of 0.25 stamps frame 42 at 2.25 s.
    SetMoment(session, scene.time().frameCount + 1, scene.time().time + delta);
}

void TraceWriter::Record(std::string_view kind, std::string_view name) { Write(kind, name, nullptr); }
void TraceWriter::Record(std::string_view kind, std::string_view name, double value) { Write(kind, name, &value); }

void TraceWriter::RecordSound(std::string_view clip, std::string_view channel, float pitch, float volume) {
    const Sound sound{channel, pitch, volume};
    Write("sound", clip, nullptr, &sound);
}

void TraceWriter::Write(std::string_view kind, std::string_view name, const double* value, const Sound* sound) {
    if (!ok()) return;
    // Microseconds are plenty; they hide the float sum's last digits.
    const auto micro = [](double v) { return std::round(v * 1e6) / 1e6; };
    JsonLine line;
    line.Add("frame", static_cast<long long>(frame_)).Add("time", micro(time_)).Add("kind", kind).Add("name", name);
    if (value) line.Add("value", *value);
    if (sound) line.Add("channel", sound->channel).Add("pitch", micro(sound->pitch)).Add("volume", micro(sound->volume));
    line.Add("session", static_cast<long long>(session_));
    const std::string text = line.str();
    if (write_) {
        write_(text);
        return;
    }
    std::fprintf(file_, "%s\n", text.c_str());
    // Flushed after each line, so a crash loses no event already written.
    std::fflush(file_);
}

}  // namespace sim
