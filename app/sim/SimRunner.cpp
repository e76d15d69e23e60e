/*
 * Plays a parsed script against the game one command at a time, moving a simulated clock forward
 * with the frames it runs. Setup builds the back ends in dependency order (clock, trace,
 * recording, game data, store, services, run replays), StartGame hands them to a new host, and
 * QuitGame tears the game down while the back ends stay for the next start. Game frames pass
 * through RunOneFrame, which may close the game, so game_ becoming null is the shared signal that
 * loops and commands test after stepping. Commands return false to stop the script, which becomes
 * exit code 1, while a bad script or setup gives 2.
 */
#include "sim/SimRunner.h"

#include "sim/JsonLine.h"
#include "sim/KeyNames.h"
#include "sim/RecordedSession.h"
#include "sim/StateDump.h"

#include "debug/DebugView.h"
#include "engine/Ui.h"
#include "game/core/EncryptedPrefs.h"
#include "game/flow/ViewController.h"
#include "game/scene/GameParts.h"
#include "platform/audio/ClipSynth.h"
#include "platform/headless/ClockText.h"
#include "platform/memory/MemoryPreferenceStore.h"
#include "platform/services/OverlayKit.h"
#include "platform/sqlite/OpenPreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <ostream>

namespace sim {

namespace {

/// The shares of `drive mix P E L M`, checked when the script was read.
DriveMix MixOf(const Command& c) {
    // args[0] is the word `mix`, so the first share comes from args[1], the second from args[2]
    // and so on. The parse results are not looked at here: a share that did not parse would keep
    // its default.
    DriveMix mix;
    for (std::size_t i = 0; i < mix.shares.size(); ++i) {
        std::from_chars(c.args[i + 1].data(), c.args[i + 1].data() + c.args[i + 1].size(), mix.shares[i]);
    }
    return mix;
}

}  // namespace

// Both sinks are optional and are tested separately. The count grows in this overload alone, and
// Drive notices the end of a run by comparing it before and after a frame.
void RunWatch::Record(std::string_view kind, std::string_view name) {
    if (kind == "run") ++runsEnded_;
    if (trace_) trace_->Record(kind, name);
    if (observer_) observer_->Record(kind, name);
}

// An event with a value is passed on but not counted, even if its kind is "run".
void RunWatch::Record(std::string_view kind, std::string_view name, double value) {
    if (trace_) trace_->Record(kind, name, value);
    if (observer_) observer_->Record(kind, name, value);
}

void RunWatch::RecordSound(std::string_view clip, std::string_view channel, float pitch, float volume) {
    if (trace_) trace_->RecordSound(clip, channel, pitch, volume);
    if (observer_) observer_->RecordSound(clip, channel, pitch, volume);
}

// The generators read options_.seed, not the parameter, which has been moved from by then; this
// relies on options_ being declared before them. The complemented seed gives the scripted player a
// stream of its own, so its draws do not shift the game's.
SimRunner::SimRunner(SimOptions options, std::ostream& out, std::ostream& err, SimFrontEnd* frontEnd)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      frontEnd_(frontEnd),
      random_(options_.seed),
      tapRandom_(~options_.seed),
      seed_(options_.seed) {}

// The game has to go here, in the body, while the store, services and recorders it uses still
// exist; the members are destroyed afterwards.
SimRunner::~SimRunner() {
    // A script that ends with the game running leaves it as a closed app would.
    if (game_) QuitGame();
}

// Stops at the first step that fails, with the reason already on err_. The order matters: the
// preferences are bound with settings_.prefs, so the data loads first, and the services take the
// store by reference, so the store exists before them.
bool SimRunner::Setup() {
    std::string error;
    const auto start = platform::ParseLocalDateTime(options_.clock, error);
    if (!start) {
        err_ << "--clock: " << error << "\n";
        return false;
    }
    clock_.emplace(*start);

    if (!options_.tracePath.empty()) {
        trace_ = std::make_unique<TraceWriter>(options_.tracePath);
        if (!trace_->ok()) {
            err_ << "--trace: cannot write " << options_.tracePath << "\n";
            return false;
        }
    }

    // Without a trace path this passes null, which RunWatch takes as nothing to write to.
    recorder_.SetTrace(trace_.get());

    if (!options_.recordPath.empty()) {
        recordFile_ = std::make_unique<std::ofstream>(options_.recordPath, std::ios::binary | std::ios::trunc);
        if (!*recordFile_) {
            err_ << "--record: cannot write " << options_.recordPath << "\n";
            return false;
        }
        // The callback keeps a plain pointer to the stream, so recordFile_ must outlive
        // sessionRecorder_; their declaration order sees to that. Flushing after each piece leaves
        // the recording on disk up to that point if the process stops early.
        sessionRecorder_ = std::make_unique<SessionRecorder>([file = recordFile_.get()](std::string_view text) {
            file->write(text.data(), static_cast<std::streamsize>(text.size()));
            file->flush();
        });
    }

    brellow::data::DataErrors errors;
    settings_ = brellow::LoadSettings(options_.dataDirectory, errors);
    if (!errors.empty()) {
        err_ << "the game data is broken:\n" << errors.Report();
        return false;
    }

    // With no store path the preferences live in memory and are gone when the runner is; between
    // games of one script they remain.
    if (options_.storePath.empty()) {
        store_ = std::make_unique<platform::MemoryPreferenceStore>();
    } else {
        store_ = platform::OpenPreferenceStore(options_.storePath);
    }
    brellow::EncryptedPrefs::Bind(store_.get(), &random_, &settings_.prefs);

    audio_.SetClipLengths(platform::ClipLengths());
    std::string analytics = options_.analyticsPath;
    // An explicit analytics path wins. Otherwise it is derived from the store: save.db gives
    // save.db.analytics.jsonl. With neither set it stays empty.
    if (analytics.empty() && !options_.storePath.empty()) analytics = options_.storePath + ".analytics.jsonl";
    services_ = std::make_unique<platform::LocalServices>(*store_, &recorder_, analytics);
    return SetupRunReplays();
}

// Comes last in Setup because the reporting holds on to the services. Without a runs directory it
// succeeds and leaves runs_ null, which the callers test before using it.
bool SimRunner::SetupRunReplays() {
    if (options_.runsDirectory.empty()) return true;
    std::error_code error;
    // A directory that already exists is not an error, so repeated runs can share one.
    std::filesystem::create_directories(options_.runsDirectory, error);
    if (error) {
        err_ << "--runs: cannot make " << options_.runsDirectory << ": " << error.message() << "\n";
        return false;
    }
    reporting_ = std::make_unique<RunReporting>(settings_.prefs, *services_, "a run of brellow-sim", &recorder_,
                                                RunFiles(options_.runsDirectory, err_));
    // Borrowed from reporting_, which owns it; runs_ must not be used once reporting_ is reset.
    runs_ = &reporting_->recorder();
    return true;
}

// Fills the back ends with borrowed pointers, opens or continues the recording, then builds the
// host. What needs the scene (probe, canvas, run recorder, window, input observer) is attached
// after the host exists, and so again for each new game.
bool SimRunner::StartGame() {
    engine::Services backEnds;
    backEnds.store = store_.get();
    backEnds.clock = &*clock_;
    backEnds.random = &random_;
    backEnds.audio = frontEnd_ ? &frontEnd_->audio() : &audio_;
    // The two recorders are unrelated pointer types, so the cast to their common base is what lets
    // the conditional compile.
    backEnds.recorder = runs_ ? static_cast<engine::EventRecorder*>(runs_) : &recorder_;
    backEnds.application = &application_;
    std::string error;
    if (sessionRecorder_) {
        // session_ still holds the number of earlier starts here. The first one writes the
        // recording's opening state (clock, seed, video, vibration, store); a later start in the
        // same script adds just a start entry.
        if (session_ == 0) {
            // A recording starts on whole seconds and a fresh generator, as the front ends' do.
            clock_->Set(clock_->ToLocal(clock_->NowUtcMicros()));
            random_.Seed(options_.seed);
            RecordingStart start;
            start.clock = clock_->ToLocal(clock_->NowUtcMicros());
            start.utcOffsetMinutes = UtcOffsetMinutes(start.clock, clock_->NowUtcMicros());
            start.seed = options_.seed;
            start.videoReady = services_->video().ready();
            start.videoOutcome = services_->video().outcome();
            start.videoSeconds = services_->video().duration();
            start.videoSkipSeconds = services_->video().skipDelay();
            start.vibrates = services_->vibrates();
            start.origin = "brellow-sim";
            sessionRecorder_->Begin(*store_, settings_.prefs, start);
        } else {
            sessionRecorder_->Start();
        }
    }
    // What the game records while it is built belongs to the new session's frame 0.
    ++session_;
    if (trace_) trace_->SetMoment(session_, 0, 0.0);
    host_ = host::GameHost::Start(backEnds, *services_, options_.dataDirectory, error);
    if (!host_) {
        err_ << "the game data is broken:\n" << error;
        return false;
    }
    game_ = &host_->game();
    if (options_.watch) host_->WatchData(options_.dataDirectory);
    probe_ = std::make_unique<FingerProbe>(*game_);
    // The canvas belongs to the runner, so a `size` line given before the start, or during an
    // earlier game, still shapes this one.
    game_->scene().SetCanvasSize(canvas_);
    if (runs_) runs_->Attach(game_->scene(), *store_, *clock_, seed_);
    if (frontEnd_) frontEnd_->Attach(*game_);
    if (sessionRecorder_) {
        game_->scene().input().AddObserver(sessionRecorder_.get());
        // A width of 0 means no `size` line has been seen, and none is written to the recording.
        if (windowWidth_ > 0) sessionRecorder_->Size(windowWidth_, windowHeight_);
    }
    return true;
}

// The run recorder and the probe let go first, since both were tied to this game's scene. The host
// then quits before it is destroyed, and game_ goes null so that loops further up the call stack
// stop.
void SimRunner::QuitGame() {
    if (runs_) runs_->Detach();
    probe_.reset();
    host_->Quit();
    host_.reset();
    game_ = nullptr;
    // Rebind for store commands between quit and start.
    brellow::EncryptedPrefs::Bind(store_.get(), &random_, &settings_.prefs);
}

// Rounds to the nearest frame: at 60 fps, 0.5 s is 30 frames, 0.01 s (0.6 of a frame) is 1 and
// 0.005 s (0.3) is 0.
long long SimRunner::FramesFor(double seconds) const { return std::llround(seconds * options_.fps); }

void SimRunner::StepFrame() {
    // A recording's frames move the clock as its replay's `step` lines will.
    if (sessionRecorder_) return StepFrame(1.0 / options_.fps);
    // The wall clock follows game time frame by frame, without rounding drift.
    const auto micros = [this](long long frames) { return frames * 1000000 / options_.fps; };
    // Advances by the difference of two running totals. With whole-number division at 60 fps the
    // totals are 16666, 33333 and 50000, so the steps are 16666, 16667 and 16667 and three frames
    // make exactly 50 ms. Being a difference, it also leaves jumps made by `clock` in place.
    clock_->Advance(micros(framesRun_ + 1) - micros(framesRun_));
    ++framesRun_;
    RunOneFrame(1.0 / options_.fps);
}

// Leaves framesRun_ alone. The other overload uses just the gap between neighbouring totals, so
// the two kinds of frame can be mixed.
void SimRunner::StepFrame(double seconds) {
    clock_->AdvanceFrame(seconds);
    RunOneFrame(seconds);
}

// Expects the clock to have moved already. The trace, the recording and the run recorder are told
// of the frame before the host runs it, so that what happens inside it comes after its opening
// entry. On return the game may be gone: callers must test game_ before touching the scene again.
void SimRunner::RunOneFrame(double seconds) {
    if (trace_) trace_->BeginFrame(session_, game_->scene(), seconds);
    if (sessionRecorder_) sessionRecorder_->Frame(seconds);
    if (runs_) runs_->Frame(seconds);
    host_->RunFrame(seconds);
    if (frontEnd_ && !frontEnd_->Present()) {
        err_ << "the window was closed\n";
        QuitGame();
        return;
    }
    // The exit question's yes closes the game, as a phone would.
    if (application_.quitRequested) {
        // application_ outlives the game, so the request is cleared here; left set, it would close
        // the next game after its first frame.
        application_.quitRequested = false;
        err_ << "the game closed itself (exit)\n";
        QuitGame();
    }
}

void SimRunner::StepFrames(long long count) {
    // game_ is tested before each frame because the previous one may have closed the game.
    for (long long i = 0; i < count && game_; ++i) StepFrame();
}

int SimRunner::Run(const std::string& script) {
    // The whole script is checked before the game starts.
    const ParseResult parsed = ParseScenario(script);
    if (!parsed.error.empty()) {
        err_ << parsed.error << "\n";
        return 2;
    }
    // A script that begins with `setup` (a recorded session) fills the store,
    // the clock and the seed itself before its own `start`.
    const bool ownStart = !parsed.commands.empty() && parsed.commands.front().name == "setup";
    // With `setup` first, no game is running until the script's own `start`, and the commands
    // before it act on the store, clock and generator alone.
    if (!(ownStart ? Setup() : Begin())) return 2;
    const int code = Execute(parsed.commands);
    // A game still running when the script ends has its recording ended here; with no game left,
    // what was recorded is just flushed.
    if (sessionRecorder_) game_ ? sessionRecorder_->End() : sessionRecorder_->Flush();
    return code;
}

bool SimRunner::Begin() { return Setup() && StartGame(); }

// Needs Begin to have succeeded, because commands such as `store` and `clock` use back ends that
// Setup creates. The whole text is parsed first, so a syntax error leaves the session untouched.
int SimRunner::Play(const std::string& script) {
    const ParseResult parsed = ParseScenario(script);
    if (!parsed.error.empty()) {
        err_ << parsed.error << "\n";
        return 2;
    }
    return Execute(parsed.commands);
}

// Stops at the first failing command; the ones after it do not run.
int SimRunner::Execute(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        if (!Execute(command)) return 1;
    }
    return 0;
}

// Returns false so that a command can report and stop in one `return Fail(...)`.
bool SimRunner::Fail(const Command& command, const std::string& message) {
    err_ << "line " << command.line << ": " << message << "\n";
    return false;
}

bool SimRunner::RequireGame(const Command& command) {
    if (game_) return true;
    return Fail(command, command.name + ": the game is not running (it quit; use start)");
}

// The commands above the RequireGame call work with or without a game; those below it need one.
// Arguments are indexed without checks from here on, so the parser must have ensured their number
// and form.
bool SimRunner::Execute(const Command& c) {
    const std::string& n = c.name;
    if (n == "store") return Store(c);
    if (n == "clock") return Clock(c);
    if (n == "setup") return true;
    if (n == "ads") return Ads(c);  // the stand-in outlives each game
    if (n == "vibration") {
        // A device that cannot vibrate (most browsers): the games started from now on do without.
        c.args[0] == "none" ? services_->UseDeviceVibration(nullptr) : services_->UseStandInVibration();
        return true;
    }
    if (n == "seed") {
        // Reseeds the game's generator but not tapRandom_, so a mixed drive carries on with its
        // own draws. seed_ is what the run recorder is given at the next start.
        random_.Seed(c.seed);
        seed_ = c.seed;
        return true;
    }
    if (n == "size") return Size(c);
    if (n == "start") {
        if (game_) return Fail(c, "start: the game is already running (quit it first)");
        if (!StartGame()) return Fail(c, "start: the game could not start");
        return true;
    }
    if (!RequireGame(c)) return false;
    engine::Scene& scene = game_->scene();
    if (n == "wait") {
        StepFrames(FramesFor(c.seconds));
    } else if (n == "frames") {
        StepFrames(c.count);
    } else if (n == "step") {
        for (long long i = 0; i < c.count && game_; ++i) StepFrame(c.seconds);
    } else if (n == "pointer") {
        return Pointer(c);
    } else if (n == "tap") {
        // The press is seen by this frame and the release waits for the next frame, whichever
        // command runs it. After the step `scene` may dangle, so the release fetches it again
        // through game_.
        scene.input().PointerPressed({540, 960});
        StepFrame();
        if (game_) game_->scene().input().PointerReleased({540, 960});
    } else if (n == "press") {
        return Press(c);
    } else if (n == "hold") {
        return Hold(c);
    } else if (n == "key") {
        return Key(c);
    } else if (n == "text") {
        return Text(c);
    } else if (n == "pause") {
        // The flush follows scene.Pause() so that it covers whatever the game stores while
        // pausing. The clock reading is kept for `resume` to measure the time away, which passes
        // through `clock` lines in between.
        if (sessionRecorder_) sessionRecorder_->Pause();
        scene.Pause();
        store_->Flush();
        if (runs_) runs_->Paused();
        pausedAtMicros_ = clock_->NowUtcMicros();
    } else if (n == "resume") {
        // After 12.7 s away the clock goes back by 700000 microseconds and Resume gets 12. The
        // lower bound of 0 covers a `clock` line that moved time backwards during the pause.
        if (sessionRecorder_) {
            // A recording holds whole seconds away: the clock drops the rest, as the front ends' does.
            const std::int64_t away = std::max<std::int64_t>(0, clock_->NowUtcMicros() - pausedAtMicros_);
            (void)clock_->Shift(-(away % 1'000'000));
            sessionRecorder_->Resume(away / 1'000'000);
        }
        scene.Resume();
        // Read from the clock again after the shift above, so with a recording both recorders get
        // the same whole seconds.
        if (runs_) runs_->Resumed((clock_->NowUtcMicros() - pausedAtMicros_) / 1'000'000);
    } else if (n == "quit") {
        if (sessionRecorder_) sessionRecorder_->Quit();
        QuitGame();
    } else if (n == "drive") {
        return Drive(c);
    } else if (n == "screenshot") {
        return Screenshot(c);
    } else if (n == "dump") {
        out_ << DumpState(*game_, *services_, {host_->videoShowing(), host_->leaderboardShowing()}, session_) << std::endl;
    } else {
        return Fail(c, n + ": not available in this build");
    }
    return true;
}

bool SimRunner::Size(const Command& c) {
    // The window's shape decides the canvas the UI is laid out on, and so
    // what a pointer at a canvas position presses: as the front ends fit it.
    canvas_ = render::FitCanvas(c.width, c.height).canvas;
    // Kept for StartGame, which writes the window's shape into a recording that has not begun yet.
    windowWidth_ = c.width;
    windowHeight_ = c.height;
    if (game_) game_->scene().SetCanvasSize(canvas_);
    // Before the first start the recording has not begun: StartGame writes it then.
    if (game_ && sessionRecorder_) sessionRecorder_->Size(c.width, c.height);
    if (frontEnd_) frontEnd_->ResizeWindow(c.width, c.height);
    return true;
}

// A leading sign means a relative move, whose size the parser left in c.micros; anything else is
// an absolute local date and time. That branch dereferences the result directly, so the text must
// already have been accepted by the script check.
bool SimRunner::Clock(const Command& c) {
    const std::string& arg = c.args[0];
    if (arg[0] == '+' || arg[0] == '-') {
        if (!clock_->Shift(c.micros)) return Fail(c, "clock " + arg + " moves the wall clock outside the years 1 to 9999");
    } else {
        std::string error;
        clock_->Set(*platform::ParseLocalDateTime(arg, error));
    }
    return true;
}

// The arguments are verb, key, type and, for writing, the value. `get` reads through
// EncryptedPrefs and `plain` reads the store directly; `tamper` and the remaining verb write in
// those same two ways. A type other than int or float is handled as a string.
bool SimRunner::Store(const Command& c) {
    const std::string& verb = c.args[0];
    const std::string& key = c.args[1];
    const std::string& type = c.args[2];
    if (verb == "get") {
        JsonLine line;
        line.Add("key", key);
        if (type == "int") line.Add("value", brellow::EncryptedPrefs::GetInt(key));
        else if (type == "float") line.Add("value", brellow::EncryptedPrefs::GetFloat(key));
        else line.Add("value", brellow::EncryptedPrefs::GetString(key));
        out_ << line.str() << std::endl;
        return true;
    }
    if (verb == "plain") {
        // The platform store as it is: the plain keys (the sound switches) and what a hand edit sees.
        JsonLine line;
        line.Add("key", key);
        if (type == "int") line.Add("value", store_->GetInt(key));
        else if (type == "float") line.Add("value", store_->GetFloat(key));
        else line.Add("value", store_->GetString(key));
        out_ << line.str() << std::endl;
        return true;
    }
    const std::string& value = c.args[3];
    // Tampering writes past EncryptedPrefs straight into the store, so a later `get` meets a value
    // that layer did not write.
    const bool tamper = verb == "tamper";
    if (type == "int") {
        int v = 0;
        // On text that is no number or does not fit, from_chars leaves v as it was, so 0 would be
        // stored.
        std::from_chars(value.data(), value.data() + value.size(), v);
        tamper ? store_->SetInt(key, v) : brellow::EncryptedPrefs::SetInt(key, v);
    } else if (type == "float") {
        float v = 0;
        std::from_chars(value.data(), value.data() + value.size(), v);
        tamper ? store_->SetFloat(key, v) : brellow::EncryptedPrefs::SetFloat(key, v);
    } else {
        tamper ? store_->SetString(key, value) : brellow::EncryptedPrefs::SetString(key, value);
    }
    return true;
}

engine::GameObject* SimRunner::FindElement(std::string_view path) const {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return sim::FindElement(*game_, path);
}

// An empty result means the failure has already been reported, so callers just return false.
std::optional<engine::Vec2> SimRunner::Reach(const Command& c, const engine::GameObject& element) {
    const std::string& path = c.args[0];
    // A platform view over the game takes the touch, as on a phone.
    if (const char* view = host_->Covering()) {
        Fail(c, c.name + " " + path + " ignored: under " + view);
        return std::nullopt;
    }
    // Rebuilt for each press, since the scene may have changed since the last one.
    probe_->Build(game_->scene());
    const Landing landing = probe_->Locate(element);
    if (!landing.reached) {
        Fail(c, c.name + " " + path + " ignored: " + landing.obstacle);
        return std::nullopt;
    }
    return landing.at;
}

bool SimRunner::Press(const Command& c) {
    engine::GameObject* element = FindElement(c.args[0]);
    if (!element) return Fail(c, "press: no element at " + c.args[0]);
    // Has to come before Reach, which refuses the touch while a platform view covers the game, and
    // here that view is the target.
    if (IsViewPath(c.args[0])) return PressView(c, *element);
    auto* button = element->GetComponent<engine::Button>();
    auto* toggle = element->GetComponent<engine::Toggle>();
    if (!button && !toggle) return Fail(c, "press: " + c.args[0] + " is not a button or toggle");
    const std::optional<engine::Vec2> at = Reach(c, *element);
    if (!at) return false;
    // Reached but refused (locked input, not interactable): a finger gets nothing, and the script goes on.
    if (const engine::PressResult result = button ? button->CanPress() : toggle->CanPress();
        result != engine::PressResult::Clicked) {
        err_ << "line " << c.line << ": press " << c.args[0] << " ignored: " << engine::ToString(result) << "\n";
    }
    // A tap quicker than a frame: both edges in one frame, taken by the hit test at the frame's start.
    engine::Input& input = game_->scene().input();
    input.PointerPressed(*at);
    input.PointerReleased(*at);
    StepFrame();
    return true;
}

bool SimRunner::PressView(const Command& c, const engine::GameObject& element) {
    // A hidden element is reported but does not stop the script. The frame is still run, so the
    // press takes one frame either way.
    if (!platform::overlay::Shown(element)) {
        err_ << "line " << c.line << ": press " << c.args[0] << " ignored: not shown\n";
        StepFrame();
        return true;
    }
    // The views read the raw pointer: a touch at the element's centre.
    const engine::Vec2 at = platform::overlay::CentreOf(element);
    game_->scene().input().PointerPressed(at);
    StepFrame();
    if (game_) game_->scene().input().PointerReleased(at);
    return true;
}

bool SimRunner::Hold(const Command& c) {
    engine::GameObject* element = FindElement(c.args[0]);
    auto* button = element ? element->GetComponent<engine::Button>() : nullptr;
    // A missing element and one without a button end up here alike; unlike `press`, a toggle is
    // not accepted.
    if (!button) return Fail(c, "hold: no button at " + c.args[0]);
    const std::optional<engine::Vec2> at = Reach(c, *element);
    if (!at) return false;
    if (const engine::PressResult result = button->CanPress(); result != engine::PressResult::Clicked) {
        err_ << "line " << c.line << ": hold " << c.args[0] << " ignored: " << engine::ToString(result) << "\n";
    }
    game_->scene().input().PointerPressed(*at);
    // Half a second at 60 fps is 30 frames with the finger down, and the release below adds one
    // more, 31 in total.
    StepFrames(FramesFor(c.seconds));
    if (!game_) return true;
    // The finger lifts where it went down; the release is the next frame's.
    game_->scene().input().PointerReleased(*at);
    StepFrame();
    return true;
}

// `down` and `up` queue one edge and run no frame; any other action holds the key for one frame
// and releases it for the next. The key name must be a known one, as the result is dereferenced
// unchecked.
bool SimRunner::Key(const Command& c) {
    const engine::Key key = *ParseKeyName(c.args[0]);
    engine::Input& input = game_->scene().input();
    const std::string& action = c.args[1];
    if (action == "down") {
        input.KeyPressed(key);
    } else if (action == "up") {
        input.KeyReleased(key);
    } else {
        input.KeyPressed(key);
        StepFrame();
        if (game_) game_->scene().input().KeyReleased(key);
    }
    return true;
}

// Runs no frame, so several pointer lines in a row all reach the game in its next frame.
bool SimRunner::Pointer(const Command& c) {
    engine::Input& input = game_->scene().input();
    const engine::Vec2 at{c.x, c.y};
    const std::string& action = c.args[0];
    if (action == "down") input.PointerPressed(at);
    else if (action == "up") input.PointerReleased(at);
    else input.PointerMoved(at);
    return true;
}

// Plays the current run to its end by deciding before each frame whether to tap. Succeeds once the
// run count moves, and fails if the game closes or the time limit passes first.
bool SimRunner::Drive(const Command& c) {
    const brellow::GameParts& parts = game_->parts();
    if (parts.viewController->CurrentScreenName() != "GamePlay") {
        return Fail(c, "drive: no run is under way (the gameplay screen is not shown)");
    }
    DriveDecider decider = c.args[0] == "mix" ? DriveDecider(MixOf(c), tapRandom_) : DriveDecider(*ParseDrivePolicy(c.args[0]));
    const long long endedBefore = recorder_.runsEnded();
    const double dt = 1.0 / options_.fps;
    // At 60 fps this is 7200 frames, a bound that keeps a run without an end from hanging the
    // script.
    const long long limit = FramesFor(120.0);
    for (long long frame = 0; frame < limit; ++frame) {
        engine::Scene& scene = game_->scene();
        const bool tap = decider.TapNextFrame(parts, scene.fixedStepsLastFrame(), scene.FixedStepsFor(dt));
        if (tap) scene.input().PointerPressed({540, 960});
        StepFrame();
        if (!game_) return Fail(c, "drive: the game closed during the run");
        // Released right after the frame, so the decider can tap again on the very next one. It
        // comes before the end-of-run check so that the finger is not left down when the drive
        // returns.
        if (tap) game_->scene().input().PointerReleased({540, 960});
        if (recorder_.runsEnded() != endedBefore) return true;
    }
    return Fail(c, "drive: the run did not end within 120 s of game time");
}

// Outcome and duration fall back to `finish` and 0 when a line leaves them out, whatever an
// earlier line set. A negative skip delay means none was given, and then the previous delay stays.
bool SimRunner::Ads(const Command& c) {
    platform::LocalRewardedVideoService& video = services_->video();
    video.SetReady(c.args[0] == "ready");
    const std::string outcome = c.args.size() > 1 ? c.args[1] : "finish";
    video.SetOutcome(outcome == "skip" ? engine::ShowResult::Skipped
                      : outcome == "fail" ? engine::ShowResult::Failed
                                          : engine::ShowResult::Finished);
    video.SetDuration(c.args.size() > 2 ? c.seconds : 0.0);
    if (c.skipDelay >= 0) video.SetSkipDelay(c.skipDelay);
    return true;
}

bool SimRunner::Screenshot(const Command& c) {
    if (!frontEnd_) return Fail(c, "screenshot: there is no window to capture (use brellow --scenario)");
    // A script names where its pictures go; the folder is made for them.
    const std::filesystem::path folder = std::filesystem::path(c.args[0]).parent_path();
    // A bare file name has no folder and skips this. An error in making the folder is not reported
    // here; the capture below reports its own failure to save.
    std::error_code made;
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    std::string error;
    if (!frontEnd_->Screenshot(c.args[0], error)) return Fail(c, "screenshot: " + error);
    return true;
}

// Looks for a label on the element or below it first, and then for an image on the element itself.
// A missing element leaves both null and fails with the same message as one that has neither.
bool SimRunner::Text(const Command& c) {
    engine::GameObject* element = FindElement(c.args[0]);
    const engine::Text* label = element ? element->GetComponentInChildren<engine::Text>() : nullptr;
    if (label) {
        out_ << JsonLine().Add("path", c.args[0]).Add("text", label->text).str() << std::endl;
        return true;
    }
    // A picture with no label (a filling ring or bar) reads as how full it is.
    const engine::Image* picture = element ? element->GetComponent<engine::Image>() : nullptr;
    if (!picture) return Fail(c, "text: no label or picture at " + c.args[0]);
    out_ << JsonLine().Add("path", c.args[0]).Add("fill", picture->fillAmount).str() << std::endl;
    return true;
}

}  // namespace sim
