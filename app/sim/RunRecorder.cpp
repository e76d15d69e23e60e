#include "sim/RunRecorder.h"

#include "sim/RecordedSession.h"

#include "game/economy/StoredDate.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sim {
namespace {

/// Enough for the cold start's lock on the buttons (2 s) and its menu's
/// transitions before the replay presses Play.
constexpr double kSettleSeconds = 3.0;
/// A run's script is written into this much room, reserved as the run starts,
/// so that the frames of a run of a few minutes allocate nothing.
constexpr std::size_t kRunScriptReserve = 256 * 1024;
constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

std::string Number(double value) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string Number(float value) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string PointerLine(std::string_view edge, engine::Vec2 at) {
    return "pointer " + std::string(edge) + " " + Number(at.x) + " " + Number(at.y) + "\n";
}

}  // namespace

RunRecorder::~RunRecorder() { Detach(); }

void RunRecorder::Attach(engine::Scene& scene, engine::PreferenceStore& store, const engine::WallClock& clock,
                         std::uint64_t seed) {
    Detach();
    scene_ = &scene;
    store_ = &store;
    clock_ = &clock;
    seed_ = seed;
    scene.input().AddObserver(this);
}

void RunRecorder::Detach() {
    if (scene_) scene_->input().RemoveObserver(this);
    scene_ = nullptr;
    run_.reset();
}

void RunRecorder::Frame(double seconds) {
    frameSeconds_ = seconds;
    if (run_) run_->Frame(seconds);
}

void RunRecorder::Paused() {
    if (run_) run_->Pause();
}

void RunRecorder::Resumed(std::int64_t secondsAway) {
    if (run_) run_->Resume(secondsAway);
}

void RunRecorder::Record(std::string_view kind, std::string_view name) {
    if (next_) next_->Record(kind, name);
    if (kind != "screen" || !scene_) return;
    if (name == "GamePlay") {
        BeginRun();
    } else if (name == "MainMenu") {
        run_.reset();  // the run ended without reporting a score
    }
}

void RunRecorder::Record(std::string_view kind, std::string_view name, double value) {
    if (next_) next_->Record(kind, name, value);
}

void RunRecorder::OnPointer(PointerEvent event, engine::Vec2 position) {
    if (event == PointerEvent::Down) lastDown_ = position;
    if (event == PointerEvent::Up) lastUp_ = position;
    if (run_) run_->OnPointer(event, position);
}

void RunRecorder::OnKey(engine::Key key, bool down) {
    if (run_) run_->OnKey(key, down);
}

std::optional<std::string> RunRecorder::TakeRunReplay() {
    if (!run_) return std::nullopt;
    run_->End();
    run_.reset();
    return std::move(script_);
}

void RunRecorder::BeginRun() {
    script_.clear();
    script_.reserve(kRunScriptReserve);
    run_.emplace([this](std::string_view text) { script_.append(text); });

    RecordingStart start;
    start.clock = ReplayClock();
    start.utcOffsetMinutes = UtcOffsetMinutes(clock_->NowLocal(), clock_->NowUtcMicros());
    start.seed = seed_;
    start.videoReady = services_.video().ready();
    start.videoOutcome = services_.video().outcome();
    start.videoSeconds = services_.video().duration();
    start.videoSkipSeconds = services_.video().skipDelay();
    start.vibrates = services_.vibrates();
    start.origin = origin_;
    run_->Begin(*store_, keys_, start);

    // Frames of exactly one fixed step leave the fixed clock in step with the
    // frame clock; one frame of the accumulator's value then puts it where the
    // player's was, so the run's frames run the same fixed steps.
    const double fixedStep = scene_->time().fixedDeltaTime;
    const auto settleFrames = static_cast<long long>(std::ceil(kSettleSeconds / fixedStep));
    script_ += "step " + Number(fixedStep) + " " + std::to_string(settleFrames) + "\n";
    script_ += PointerLine("down", lastDown_);
    script_ += "step " + Number(fixedStep) + "\n";
    if (const double behind = scene_->fixedAccumulator(); behind > 0) script_ += "step " + Number(behind) + "\n";
    script_ += PointerLine("up", lastUp_);
    // The frame whose hit test pressed Play, announced before it.
    run_->Frame(frameSeconds_);
}

engine::LocalDateTime RunRecorder::ReplayClock() const {
    std::int64_t earliest = clock_->NowUtcMicros();
    for (const auto& [key, value] : store_->Entries()) {
        if (const std::string* text = std::get_if<std::string>(&value)) {
            if (const std::optional<std::int64_t> moment = brellow::StoredDate::Read(*text)) earliest = std::min(earliest, *moment);
        }
    }
    engine::LocalDateTime local = clock_->ToLocal(earliest - kMicrosPerDay);
    local.microsecond = 0;
    return local;
}

}  // namespace sim
