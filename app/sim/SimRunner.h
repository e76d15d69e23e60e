// Runs a scenario against the game with headless back ends: a simulated
// wall clock, recorded audio, a SQLite or in-memory store, one seeded
// random generator. Everything it prints is one JSON line, flushed.
#pragma once

#include "sim/DrivePolicy.h"
#include "sim/FingerProbe.h"
#include "sim/RunReporting.h"
#include "sim/Scenario.h"
#include "sim/SessionRecorder.h"
#include "sim/SimOptions.h"
#include "sim/TraceWriter.h"

#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "host/GameHost.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/headless/RecordedAudio.h"
#include "platform/headless/SimulatedClock.h"
#include "platform/services/LocalServices.h"
#include "render/CanvasFit.h"

#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace sim {

/// Passes events on to the trace (when there is one) and notes the end of a run.
class RunWatch final : public engine::EventRecorder {
public:
    void SetTrace(TraceWriter* trace) { trace_ = trace; }
    /// A tool that watches the events too (the balancing bot's coin ledger); may be null.
    void SetObserver(engine::EventRecorder* observer) { observer_ = observer; }
    void Record(std::string_view kind, std::string_view name) override;
    void Record(std::string_view kind, std::string_view name, double value) override;
    void RecordSound(std::string_view clip, std::string_view channel, float pitch, float volume) override;
    /// Runs reported complete or failed so far.
    [[nodiscard]] long long runsEnded() const { return runsEnded_; }

private:
    TraceWriter* trace_ = nullptr;
    engine::EventRecorder* observer_ = nullptr;
    long long runsEnded_ = 0;
};

/// A window the runner plays in instead of running blind (brellow --scenario).
class SimFrontEnd {
public:
    virtual ~SimFrontEnd() = default;
    /// The audio output games play through.
    [[nodiscard]] virtual engine::AudioOutput& audio() = 0;
    /// A game has started: draw its scene, with its effect templates, from now on.
    virtual void Attach(brellow::Game& game) = 0;
    /// Shows the frame just run; false once the window has been closed.
    virtual bool Present() = 0;
    /// Saves the frame last shown; false with `error` set when it cannot.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    /// A recorded session's window shape (`size`): the window takes that size.
    virtual void ResizeWindow(int width, int height) = 0;
};

class SimRunner {
public:
    /// `out` receives the JSON lines, `err` the messages; with a `frontEnd`
    /// every frame is drawn and shown, and `screenshot` works.
    SimRunner(SimOptions options, std::ostream& out, std::ostream& err, SimFrontEnd* frontEnd = nullptr);
    ~SimRunner();

    /// Parses and plays `script`; returns the exit code (0 done, 1 a command
    /// failed while running, 2 a bad script or setup).
    int Run(const std::string& script);

    /// For tools that play a game in steps (the balancing bot): sets up the
    /// back ends and starts the game; false when that fails (said on `err`).
    bool Begin();
    /// Plays more script on the session that Begin started, with the same
    /// exit codes as Run.
    int Play(const std::string& script);

    /// Events of the games played, for a tool that watches them; may be null.
    void SetObserver(engine::EventRecorder* observer) { recorder_.SetObserver(observer); }

    [[nodiscard]] brellow::Game* game() { return game_; }
    /// The phone's stand-ins the games ran on (what they reported to the leaderboard); null before Begin or Run.
    [[nodiscard]] platform::LocalServices* services() { return services_.get(); }

private:
    bool Setup();
    bool StartGame();
    void QuitGame();
    /// One frame at the script's rate (`--fps`).
    void StepFrame();
    void StepFrames(long long count);
    /// One frame of `seconds` (a recorded session's `step`).
    void StepFrame(double seconds);
    /// Runs a frame of `seconds` once the wall clock has moved on.
    void RunOneFrame(double seconds);
    [[nodiscard]] long long FramesFor(double seconds) const;

    /// Runs the commands in order; the exit code of Run.
    int Execute(const std::vector<Command>& commands);
    /// Runs one command; false stops the script (the message is already written).
    bool Execute(const Command& command);
    bool Fail(const Command& command, const std::string& message);
    bool RequireGame(const Command& command);

    bool Clock(const Command& command);
    bool Store(const Command& command);
    bool Press(const Command& command);
    bool Hold(const Command& command);
    bool Key(const Command& command);
    bool Pointer(const Command& command);
    bool Text(const Command& command);
    bool Drive(const Command& command);
    bool Ads(const Command& command);
    bool Screenshot(const Command& command);
    bool Size(const Command& command);
    /// With --runs: the recorder of each run, and the leaderboard that writes their replays.
    bool SetupRunReplays();

    /// A contract element of the game, or an element of a platform view by its scene path.
    [[nodiscard]] engine::GameObject* FindElement(std::string_view path) const;
    /// A press of an element of a platform view: a raw press at its centre, for one frame.
    bool PressView(const Command& command, const engine::GameObject& element);
    /// Where a finger on the game's button or toggle at `path` lands; fails
    /// the command, naming what is in the way, when the finger would not reach it.
    std::optional<engine::Vec2> Reach(const Command& command, const engine::GameObject& element);

    SimOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    SimFrontEnd* frontEnd_;

    std::unique_ptr<engine::PreferenceStore> store_;
    std::optional<platform::SimulatedClock> clock_;
    engine::Random random_;
    engine::Random tapRandom_;  // the scripted player's own draws (drive mix), apart from the game's
    platform::RecordedAudio audio_;
    platform::HeadlessApplication application_;
    std::unique_ptr<TraceWriter> trace_;
    // --record: the session as a script a replay plays frame for frame.
    std::unique_ptr<std::ofstream> recordFile_;
    std::unique_ptr<SessionRecorder> sessionRecorder_;
    std::int64_t pausedAtMicros_ = 0;
    RunWatch recorder_;
    brellow::data::GameSettings settings_;  // the tamper-check texts, also for store commands between games

    // The phone's services, as local stand-ins that outlive each game.
    std::unique_ptr<platform::LocalServices> services_;
    std::unique_ptr<RunReporting> reporting_;
    RunRecorder* runs_ = nullptr;   // the reporting's, with --runs
    std::uint64_t seed_;            // the generator's last seed

    std::unique_ptr<host::GameHost> host_;
    brellow::Game* game_ = nullptr;  // the host's game while one runs
    // Where a finger would land, for press, hold and dump.
    std::unique_ptr<FingerProbe> probe_;
    // The canvas the games' UI is laid out on: the last `size` line's window
    // shape (0 x 0: none yet, the reference canvas).
    engine::Vec2 canvas_{render::kCanvasWidth, render::kCanvasHeight};
    int windowWidth_ = 0, windowHeight_ = 0;
    int session_ = 0;               // games started so far, the first one included
    long long framesRun_ = 0;       // frames since the runner began: drives the wall clock exactly
};

}  // namespace sim
