/*
 * Runs a session on a clock moved by frame steps and passes its events to the recorder. A pause
 * goes through Paused, CatchUp and Resumed in that order: the first notes both clocks, the second
 * shifts the session's clock and the third records the shift in seconds. Attach and Restarted make
 * the recorder observe a scene's input; Quit and End undo that.
 */
#include "sim/RecordedSession.h"

#include <algorithm>

namespace sim {
namespace {

constexpr std::int64_t kSecond = 1'000'000;

std::int64_t WholeSeconds(std::int64_t micros) { return micros - micros % kSecond; }

}  // namespace

// Days from the civil date, as in the proleptic Gregorian calendar.
int UtcOffsetMinutes(const engine::LocalDateTime& local, std::int64_t utcMicros) {
    // January and February count towards the year before, which puts the leap day at the year's
    // end.
    const int y = local.year - (local.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // Days since 1 March: that day gives 0 and 1 April gives 31.
    const int dayOfYear = (153 * (local.month + (local.month > 2 ? -3 : 9)) + 2) / 5 + local.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The subtraction makes 1970-01-01 day 0: era 4 and day 135080 give 584388 + 135080 - 719468 =
    // 0.
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
    const std::int64_t localSeconds = days * 86400 + local.hour * 3600 + local.minute * 60 + local.second;
    return static_cast<int>((localSeconds - utcMicros / kSecond) / 60);
}


// The seed's product wraps as unsigned arithmetic does, and the shift applies after it, leaving
// the upper 48 bits.
RecordedSession::RecordedSession(const engine::WallClock& realClock, SessionRecorder::Writer write)
    : realClock_(realClock),
      clock_(realClock, WholeSeconds(realClock.NowUtcMicros())),
      seed_(static_cast<std::uint64_t>(realClock.NowUtcMicros()) * 0x9e3779b97f4a7c15ull >> 16),
      recorder_(std::move(write)) {}

void RecordedSession::Begin(engine::PreferenceStore& store, const brellow::PrefsKeys& keys,
                            platform::LocalServices& services, std::string_view origin) {
    RecordingStart start;
    start.clock = clock_.NowLocal();
    start.utcOffsetMinutes = UtcOffsetMinutes(start.clock, clock_.NowUtcMicros());
    start.seed = seed_;
    start.videoReady = services.video().ready();
    start.videoOutcome = services.video().outcome();
    start.videoSeconds = services.video().duration();
    start.videoSkipSeconds = services.video().skipDelay();
    start.vibrates = services.vibrates();
    start.origin = origin;
    recorder_.Begin(store, keys, start);
}

void RecordedSession::Attach(engine::Scene& scene) {
    scene_ = &scene;
    // Restarts count too, as Restarted comes through here.
    ++games_;
    scene.input().AddObserver(&recorder_);
}

void RecordedSession::Frame(double seconds) {
    recorder_.Frame(seconds);
    clock_.AdvanceFrame(seconds);
}

void RecordedSession::Paused() {
    recorder_.Pause();
    pausedAtReal_ = realClock_.NowUtcMicros();
    pausedAtClock_ = clock_.NowUtcMicros();
}

void RecordedSession::CatchUp() {
    // A real clock set back during the pause counts as no time away.
    const std::int64_t away = WholeSeconds(std::max<std::int64_t>(0, realClock_.NowUtcMicros() - pausedAtReal_));
    // The target is absolute, so repeated calls do not add up: 7.9 s away puts the clock 7 s past
    // the pause, and a call at 9.2 s adds 2 more.
    clock_.Shift(pausedAtClock_ + away - clock_.NowUtcMicros());
}

void RecordedSession::Resumed() { recorder_.Resume((clock_.NowUtcMicros() - pausedAtClock_) / kSecond); }

void RecordedSession::Quit() {
    if (scene_) scene_->input().RemoveObserver(&recorder_);
    scene_ = nullptr;
    recorder_.Quit();
}

void RecordedSession::Restarted(engine::Scene& scene) {
    recorder_.Start();
    Attach(scene);
}

void RecordedSession::End() {
    recorder_.End();
    // After Quit the scene is null, so its input is not touched again.
    if (scene_) scene_->input().RemoveObserver(&recorder_);
    scene_ = nullptr;
}

}  // namespace sim
