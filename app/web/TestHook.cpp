#include "web/TestHook.h"

#include "web/WebGame.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "engine/WallClock.h"
#include "game/core/EncryptedPrefs.h"
#include "game/services/LeaderboardManager.h"
#include "game/flow/ViewController.h"
#include "game/scene/GameParts.h"
#include "sim/DrivePolicy.h"
#include "sim/FingerProbe.h"
#include "sim/FingerProbe.h"
#include "sim/JsonLine.h"
#include "sim/StateDump.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

web::WebGame* g_game = nullptr;
std::string g_reply;  // the last answer, read by the page before the next call

const char* Reply(std::string text) {
    g_reply = std::move(text);
    return g_reply.c_str();
}

// A run driven by the headless runner's policies, frame by frame in the
// page, with each frame's work time kept for the benchmark.
struct TestDrive {
    static constexpr engine::Vec2 kTap{540, 960};
    std::optional<sim::DriveDecider> decider;
    bool tapHeld = false;
    bool active = false;
    std::vector<double> workMs;  // reserved when the drive starts: no allocation per frame
    std::vector<double> stepMs;

    void BeforeFrame(double delta) {
        brellow::Game* game = g_game ? g_game->game() : nullptr;
        if (!active || !game) return;
        engine::Scene& scene = game->scene();
        if (tapHeld) scene.input().PointerReleased(kTap);
        tapHeld = false;
        if (game->parts().viewController->CurrentScreenName() != "GamePlay") {
            active = false;  // the run is over and its screen has gone
            return;
        }
        if (workMs.size() < workMs.capacity()) {
            workMs.push_back(g_game->lastFrameWorkMs());
            stepMs.push_back(delta * 1000.0);
        }
        if (decider->TapNextFrame(game->parts(), scene.fixedStepsLastFrame(), scene.FixedStepsFor(delta))) {
            scene.input().PointerPressed(kTap);
            tapHeld = true;
        }
    }
};
TestDrive g_drive;

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* brellow_test_state() {
    sim::JsonLine line;
    brellow::Game* game = g_game ? g_game->game() : nullptr;
    line.Add("running", game != nullptr).Add("paused", g_game && g_game->paused());
    line.Add("pointerHeld", game != nullptr && game->scene().input().GetPointer());
    if (game) {
        sim::FingerProbe probe(*game);
        probe.Build(game->scene());
        sim::DumpContext context;
        context.probe = &probe;
        line.AddRaw("game", sim::DumpState(*game, context));
    }
    if (host::GameHost* host = g_game ? g_game->host() : nullptr) {
        // Whether the view shows, and whether this build made any QA button.
        sim::JsonLine view;
        view.Add("showing", host->debugView().showing());
        view.Add("qaButtons", host->scene().Find("DebugView/AddCoins") != nullptr);
        line.AddRaw("debugView", view.str());
    }
    if (g_game) {
        const platform::LocalRewardedVideoService& video = g_game->services().video();
        sim::JsonLine shown;
        shown.Add("showing", video.overlay().showing).Add("skipAvailable", video.overlay().skipAvailable);
        line.AddRaw("video", shown.Add("videosShown", video.videosShown()).str());
    }
    return Reply(line.str());
}

/// Presses the button or toggle at a contract path ("MainMenu/Play") as the
/// headless runner's press does: a finger at its drawn centre, through the
/// hit test every back end uses, down and up in the next frame. Answers
/// {"result": "clicked"}, the refusal of a reached one ("input locked", "not
/// interactable"), or what keeps a finger from it ("not shown", "off screen",
/// "covered by PopUpDailyReward/Backdrop", "under the video"), when nothing
/// is pressed; {"error": ...} when there is no such element.
EMSCRIPTEN_KEEPALIVE const char* brellow_test_press(const char* path) {
    sim::JsonLine line;
    brellow::Game* game = g_game ? g_game->game() : nullptr;
    if (!game) return Reply(line.Add("error", "no game is running").str());
    engine::GameObject* element = game->FindElement(path);
    auto* button = element ? element->GetComponent<engine::Button>() : nullptr;
    auto* toggle = element ? element->GetComponent<engine::Toggle>() : nullptr;
    if (!button && !toggle) return Reply(line.Add("error", std::string("no button or toggle at ") + path).str());
    if (const char* view = g_game->host() ? g_game->host()->Covering() : nullptr) {
        return Reply(line.Add("result", std::string("under ") + view).str());
    }
    sim::FingerProbe probe(*game);
    probe.Build(game->scene());
    const sim::Landing landing = probe.Locate(*element);
    if (!landing.reached) return Reply(line.Add("result", landing.obstacle).str());
    const engine::PressResult verdict = button ? button->CanPress() : toggle->CanPress();
    // A tap quicker than a frame, as the runner's: both edges, taken by the hit test at the next frame's start.
    engine::Input& input = game->scene().input();
    input.PointerPressed(landing.at);
    input.PointerReleased(landing.at);
    return Reply(line.Add("result", engine::ToString(verdict)).str());
}

/// Hands `url` to the page as the game does for its store and credits
/// buttons, as if the data had named it.
EMSCRIPTEN_KEEPALIVE void brellow_test_open_url(const char* url) {
    if (g_game) g_game->application().OpenUrl(url);
}

/// The ?record session so far: {"script": ..., "trace": ..., "dump": ...}, the
/// dump being the state at the script's last line; {"error": ...} without ?record.
EMSCRIPTEN_KEEPALIVE const char* brellow_test_recording() {
    sim::JsonLine line;
    web::WebRecording* recording = g_game ? g_game->recording() : nullptr;
    if (!recording) return Reply(line.Add("error", "the page was not opened with ?record").str());
    line.Add("script", recording->Script()).Add("trace", recording->traceText());
    if (host::GameHost* host = g_game->host()) {
        const sim::PlatformViews views{host->videoShowing(), host->leaderboardShowing()};
        line.AddRaw("dump", sim::DumpState(host->game(), g_game->services(), views, recording->session().games()));
    }
    return Reply(line.str());
}

/// The leaderboard the game reports to and every score on it, oldest first.
EMSCRIPTEN_KEEPALIVE const char* brellow_test_leaderboard() {
    sim::JsonLine line;
    if (!g_game) return Reply(line.Add("error", "no game is running").str());
    const std::string& id = brellow::LeaderboardManager::leaderboard;
    std::string scores = "[";
    for (const std::int64_t score : g_game->services().leaderboard().Scores(id)) {
        if (scores.size() > 1) scores += ", ";
        scores += std::to_string(score);
    }
    return Reply(line.Add("leaderboard", id).AddRaw("scores", scores + "]").str());
}

/// The score server's client as the game sees it (never its secret): {"named": false} without one.
EMSCRIPTEN_KEEPALIVE const char* brellow_test_score_server() {
    sim::JsonLine line;
    platform::ScoreServerClient* client = g_game ? g_game->scoreServer() : nullptr;
    line.Add("named", client != nullptr);
    if (!client) return Reply(line.str());
    const platform::GlobalBoard& board = client->board();
    std::string top = "[";
    for (const platform::BoardRow& row : board.top) {
        sim::JsonLine entry;
        entry.Add("rank", row.rank).Add("name", row.name).Add("score", static_cast<long long>(row.score)).Add("you", row.you);
        top += (top.size() > 1 ? ", " : "") + entry.str();
    }
    line.Add("registered", client->registered()).Add("queued", static_cast<long long>(client->queued()));
    line.Add("loaded", board.loaded).Add("total", board.total).Add("yourRank", board.yourRank);
    return Reply(line.AddRaw("top", top + "]").str());
}

/// Drives the run in progress with a policy of brellow-sim's `drive`
/// ("perfect", "early", "late", "miss") until its screen goes.
EMSCRIPTEN_KEEPALIVE const char* brellow_test_drive(const char* policy) {
    sim::JsonLine line;
    const std::optional<sim::DrivePolicy> parsed = sim::ParseDrivePolicy(policy);
    brellow::Game* game = g_game ? g_game->game() : nullptr;
    if (!parsed) return Reply(line.Add("error", std::string("no drive policy ") + policy).str());
    if (!game || game->parts().viewController->CurrentScreenName() != "GamePlay") {
        return Reply(line.Add("error", "no run is under way").str());
    }
    g_drive.decider.emplace(*parsed);
    g_drive.workMs.clear();
    g_drive.stepMs.clear();
    g_drive.workMs.reserve(1 << 14);
    g_drive.stepMs.reserve(1 << 14);
    g_drive.active = true;
    g_game->SetFrameHook([](double delta) { g_drive.BeforeFrame(delta); });
    return Reply(line.Add("result", "driving").str());
}

/// The drive's frames: how many, and the work time and time step of each (median, 95th percentile, max).
EMSCRIPTEN_KEEPALIVE const char* brellow_test_drive_report() {
    sim::JsonLine line;
    line.Add("active", g_drive.active).Add("frames", static_cast<long long>(g_drive.workMs.size()));
    line.Add("workMedianMs", Percentile(g_drive.workMs, 0.5)).Add("workP95Ms", Percentile(g_drive.workMs, 0.95));
    line.Add("workMaxMs", Percentile(g_drive.workMs, 1.0)).Add("stepMedianMs", Percentile(g_drive.stepMs, 0.5));
    return Reply(line.str());
}

/// 0 when written; 1 when the type is unknown or no game is running.
EMSCRIPTEN_KEEPALIVE int brellow_test_store_set(const char* key, const char* type, const char* value) {
    if (!g_game || !g_game->game()) return 1;
    const std::string_view kind = type;
    if (kind == "int") brellow::EncryptedPrefs::SetInt(key, std::atoi(value));
    else if (kind == "float") brellow::EncryptedPrefs::SetFloat(key, std::strtof(value, nullptr));
    else if (kind == "string") brellow::EncryptedPrefs::SetString(key, value);
    else return 1;
    return 0;
}

/// The game's wall clock at a UTC moment: its local fields and FromLocal of them.
EMSCRIPTEN_KEEPALIVE const char* brellow_test_clock(double utcMillis) {
    sim::JsonLine line;
    brellow::Game* game = g_game ? g_game->game() : nullptr;
    if (!game || !game->scene().services().clock) return Reply(line.Add("error", "no game is running").str());
    const engine::WallClock& clock = *game->scene().services().clock;
    const engine::LocalDateTime local = clock.ToLocal(static_cast<std::int64_t>(utcMillis) * 1000);
    line.Add("year", local.year).Add("month", local.month).Add("day", local.day);
    line.Add("hour", local.hour).Add("minute", local.minute).Add("second", local.second);
    line.Add("backMillis", static_cast<long long>(clock.FromLocal(local) / 1000));
    return Reply(line.str());
}

EMSCRIPTEN_KEEPALIVE const char* brellow_test_store_get(const char* key, const char* type) {
    sim::JsonLine line;
    line.Add("key", key);
    const std::string_view kind = type;
    if (!g_game || !g_game->game()) line.Add("error", "no game is running");
    else if (kind == "int") line.Add("value", brellow::EncryptedPrefs::GetInt(key));
    else if (kind == "float") line.Add("value", brellow::EncryptedPrefs::GetFloat(key));
    else if (kind == "string") line.Add("value", brellow::EncryptedPrefs::GetString(key));
    else line.Add("error", "type must be int, float or string");
    return Reply(line.str());
}

/// The label at a contract path, as brellow-sim's text prints it: {"path", "text"} or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* brellow_test_text(const char* path) {
    sim::JsonLine line;
    line.Add("path", path);
    brellow::Game* game = g_game ? g_game->game() : nullptr;
    engine::GameObject* element = game ? sim::FindElement(*game, path) : nullptr;
    const engine::Text* label = element ? element->GetComponentInChildren<engine::Text>() : nullptr;
    if (label) line.Add("text", label->text);
    else line.Add("error", "no label there");
    return Reply(line.str());
}
}

EM_JS(void, brellow_install_test_hook, (), {
    const call = (name, ...args) => {
        const text = args.map((a) => String(a));
        const pointers = text.map((t) => {
            const size = lengthBytesUTF8(t) + 1;
            const p = _malloc(size);
            stringToUTF8(t, p, size);
            return p;
        });
        const result = Module['_' + name](...pointers);
        pointers.forEach((p) => _free(p));
        return result;
    };
    Module.brellowTest = {
        state: () => JSON.parse(UTF8ToString(call('brellow_test_state'))),
        storeSet: (key, type, value) => call('brellow_test_store_set', key, type, value) === 0,
        storeGet: (key, type) => JSON.parse(UTF8ToString(call('brellow_test_store_get', key, type))),
        clock: (utcMillis) => JSON.parse(UTF8ToString(Module._brellow_test_clock(utcMillis))),
        leaderboard: () => JSON.parse(UTF8ToString(call('brellow_test_leaderboard'))),
        scoreServer: () => JSON.parse(UTF8ToString(call('brellow_test_score_server'))),
        press: (path) => JSON.parse(UTF8ToString(call('brellow_test_press', path))),
        openUrl: (url) => call('brellow_test_open_url', url),
        recording: () => JSON.parse(UTF8ToString(call('brellow_test_recording'))),
        drive: (policy) => JSON.parse(UTF8ToString(call('brellow_test_drive', policy))),
        driveReport: () => JSON.parse(UTF8ToString(call('brellow_test_drive_report'))),
        text: (path) => JSON.parse(UTF8ToString(call('brellow_test_text', path))),
    };
});

namespace web {

void InstallTestHook(WebGame& game) {
    g_game = &game;
    brellow_install_test_hook();
}

}  // namespace web
