// Records each run of a game as a brellow-sim script of its own, so that a
// score can be checked by playing its run again (the score server does):
// the store as the run starts, then the run's input and frames up to the
// frame that reports its score. The script starts the game cold on that
// store and presses Play where the player did, at the same phase of the
// fixed-step clock, so the run's frames replay exactly; only the run's
// score is the same, not the session around it (the obstacles, drawn from
// the session's random numbers, are decoration).
//
// It sits in the game's event stream (it hears the screens change) and in
// its input; the front end calls Frame before each frame, as for a session
// recording, and Paused and Resumed around a pause.
#pragma once

#include "sim/SessionRecorder.h"

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "platform/services/LocalServices.h"
#include "platform/services/RunReplays.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

class RunRecorder final : public engine::EventRecorder, public engine::InputObserver, public platform::RunReplays {
public:
    /// `keys` check the store's protected values; `services` name the stand-in
    /// video's timings and whether the device vibrates; `origin` names the
    /// front end ("the desktop window"). All must outlive this.
    RunRecorder(const brellow::PrefsKeys& keys, platform::LocalServices& services, std::string origin)
        : keys_(keys), services_(services), origin_(std::move(origin)) {}
    ~RunRecorder() override;

    /// Hears the game's events after this one (the trace); may be null.
    void SetNext(engine::EventRecorder* next) { next_ = next; }
    /// A game has started on `scene`, `store` (the back end's) and `clock`; they
    /// must outlive it or the next Detach. `seed` names the session's generator.
    void Attach(engine::Scene& scene, engine::PreferenceStore& store, const engine::WallClock& clock, std::uint64_t seed);
    /// The game quits: a run in progress is dropped.
    void Detach();
    /// A frame of `seconds` is about to run (after its input was fed).
    void Frame(double seconds);
    /// The game has just paused, and resumed after `secondsAway` whole seconds.
    void Paused();
    void Resumed(std::int64_t secondsAway);

    /// Whether a run is being recorded.
    [[nodiscard]] bool recording() const { return run_.has_value(); }

    void Record(std::string_view kind, std::string_view name) override;
    void Record(std::string_view kind, std::string_view name, double value) override;
    void OnPointer(PointerEvent event, engine::Vec2 position) override;
    void OnKey(engine::Key key, bool down) override;
    [[nodiscard]] std::optional<std::string> TakeRunReplay() override;

private:
    /// The press of Play has just started a run, ahead of the frame last announced.
    void BeginRun();
    /// The replay's wall clock: a day before the earliest moment the store
    /// holds, so the cold start finds nothing come due since then (offline
    /// earnings, a multiplier's extra, the daily reward) and shows no popup
    /// over Play. The score does not read the wall clock.
    [[nodiscard]] engine::LocalDateTime ReplayClock() const;

    const brellow::PrefsKeys& keys_;
    platform::LocalServices& services_;
    std::string origin_;
    engine::EventRecorder* next_ = nullptr;
    engine::Scene* scene_ = nullptr;
    engine::PreferenceStore* store_ = nullptr;
    const engine::WallClock* clock_ = nullptr;
    std::uint64_t seed_ = 1;

    double frameSeconds_ = 0;     // the frame announced last
    engine::Vec2 lastDown_, lastUp_;
    std::optional<SessionRecorder> run_;
    std::string script_;          // the run's script so far
};

}  // namespace sim
