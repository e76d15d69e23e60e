#include "web/WebGame.h"

#include "game/presentation/HapticFeedback.h"
#include "game/scene/GameData.h"
#include "platform/web/LocalStorageEntry.h"
#include "platform/web/WebPage.h"

#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace web {
namespace {

// A phone at 3x or more gains nothing visible from the extra pixels.
constexpr double kMaxPixelRatio = 3.0;

bool GraphicsFailed(const std::string& error) {
    engine::Log::Error("the renderer cannot start: " + error);
    platform::page::ShowFatal("The game could not prepare its graphics in this browser:\n" + error);
    return false;
}

/// The page asks for the score server on its own origin (`?scoreserver`: web/serve.sh proxies it there).
EM_JS(int, brellow_page_asks_score_server_here, (), {
    return new URLSearchParams(location.search).has('scoreserver') ? 1 : 0;
});

std::uint64_t SeedFromTime() { return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^ 0x9e3779b97f4a7c15ull; }

}  // namespace

WebGame::WebGame()
    : store_([](std::string_view message) { platform::page::ShowStorageProblem(message); }),
      seed_(SeedFromTime() ^ static_cast<std::uint64_t>(emscripten_date_now())),
      random_(seed_) {
    engine::Log::SetSink(&log_);
    // The sound opens at the first gesture (a context made before it costs the start and stays silent).
    input_.SetGestureHandler([this] {
        audio_.Open();
        platform::page::ResumeAudio();
    });
    services_.video().SetPlayedTimings();
    // Browsers that vibrate are the Android ones; the game vibrates only there.
    services_.UseDeviceVibration(platform::WebVibration::Supported() ? &vibration_ : nullptr);
    services_.UseAppInstall(&appInstall_);
    ConnectScoreServer();
}

void WebGame::ConnectScoreServer() {
    brellow::data::DataErrors errors;
    settings_ = brellow::LoadSettings(BRELLOW_ASSET_DIR "/data", errors);
    // Broken data is reported as the game starts; a page on the server's own origin needs no address.
    const bool here = brellow_page_asks_score_server_here() != 0;
    if (!errors.empty() || (settings_.scoreServer.empty() && !here)) return;
    http_ = std::make_unique<platform::FetchHttpClient>(here ? std::string() : settings_.scoreServer);
    scoreServer_ = std::make_unique<platform::ScoreServerClient>(
        *http_, std::make_unique<platform::LocalStorageEntry>(std::string(platform::kScoreServerEntry)), clock_);
    runs_ = std::make_unique<sim::RunReporting>(settings_.prefs, services_, "a run in the browser",
                                                recording_ ? &recording_->trace() : nullptr,
                                                [this](std::int64_t score, std::string replay) { scoreServer_->Submit(score, std::move(replay)); });
}

WebGame::~WebGame() {
    if (host_) QuitGame();
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
    engine::Log::SetSink(nullptr);
}

bool WebGame::Start() {
    if (!glfwInit()) {
        platform::page::ShowFatal("The game could not start its window in this browser.");
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // As the page's WebGL check asks (web/index.html): opaque, no stencil.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    // The page gave the canvas its size before making the context: a window
    // of that size leaves it alone (each resize waits on the GPU process).
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    window_ = glfwCreateWindow(std::max(width, 1), std::max(height, 1), "Brellow", nullptr, nullptr);
    if (!window_) {
        platform::page::ShowFatal("This browser could not start WebGL 2, which the game needs to draw.");
        return false;
    }
    glfwMakeContextCurrent(window_);

    std::string error;
    renderer_ = render::Renderer::Start({});
    FitCanvas();
    if (!StartGame()) return false;
    // The GPU process compiled the shaders while the game read its data and built its scene.
    if (!renderer_->FinishShaders(error)) {
        QuitGame();
        return GraphicsFailed(error);
    }
    return true;
}

bool WebGame::StartGame() {
    const bool restart = recordingBegun_;
    if (recording_ && !recordingBegun_) {
        brellow::data::DataErrors errors;
        const brellow::data::GameSettings settings = brellow::LoadSettings(BRELLOW_ASSET_DIR "/data", errors);
        if (errors.empty()) {
            random_.Seed(recording_->session().seed());
            seed_ = recording_->session().seed();
            recording_->session().Begin(store_, settings.prefs, services_, "the browser");
            recordingBegun_ = true;
        } else {
            recording_.reset();  // the game reports the broken data as it starts
        }
    }
    engine::Services backEnds;
    backEnds.store = &store_;
    backEnds.clock = recording_ ? &recording_->session().clock() : &clock_;
    // What the game records as it is built belongs to frame 0 of its own session.
    if (recording_) recording_->trace().SetMoment(recording_->session().games() + 1, 0, 0.0);
    engine::EventRecorder* trace = recording_ ? &recording_->trace() : nullptr;
    backEnds.recorder = runs_ ? &runs_->recorder() : trace;
    backEnds.random = &random_;
    backEnds.application = &application_;
    backEnds.audio = &audio_;
    std::string error;
    host_ = host::GameHost::Start(backEnds, services_, BRELLOW_ASSET_DIR "/data", error);
    if (!host_) {
        engine::Log::Error("the game data is broken:\n" + error);
        platform::page::ShowFatal("The game's data is broken, so it cannot start:\n" + error);
        return false;
    }
    engine::Scene& scene = host_->scene();
    scene.SetFrameObserver(renderer_.get());
    renderer_->particles().Follow(host_->game().data().effects);
    scene.SetCanvasSize(viewport_.canvas);
    input_.SetTarget(&scene.input());
    if (recording_) {
        restart ? recording_->session().Restarted(scene) : recording_->session().Attach(scene);
        recording_->session().Resized(bufferWidth_, bufferHeight_);
    }
    if (runs_) runs_->recorder().Attach(scene, store_, *backEnds.clock, seed_);
    if (scoreServer_) host_->leaderboardView().ShowGlobal(scoreServer_->board(), [this] { scoreServer_->RefreshBoard(); });
    // A bug report in one file: the debug view offers the session recorded so far.
    if (recording_) host_->debugView().OfferRecording([this] { recording_->Download(); });
    paused_ = false;
    lastFrameMs_ = -1;
    // A page opened in a background tab starts paused, as a phone app would.
    if (platform::WebLifecycle::Hidden()) OnHidden();
    return true;
}

void WebGame::QuitGame() {
    input_.SetTarget(nullptr);
    if (recording_) recording_->session().Quit();
    if (runs_) runs_->recorder().Detach();
    host_->Quit();
    host_.reset();
    brellow::HapticFeedback::Bind(nullptr);
}

bool WebGame::FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    bool resized = false;
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (width != bufferWidth_ || height != bufferHeight_) {
        // Only a real change: each resize remakes the drawing buffer and waits on the GPU process.
        int current[2] = {};
        emscripten_get_canvas_element_size(kCanvas, &current[0], &current[1]);
        if (current[0] != width || current[1] != height) emscripten_set_canvas_element_size(kCanvas, width, height);
        bufferWidth_ = width;
        bufferHeight_ = height;
        viewport_ = render::FitCanvas(width, height);
        renderer_->SetTargetSize(width, height);
        if (host_) host_->scene().SetCanvasSize(viewport_.canvas);
        if (host_ && recording_) recording_->session().Resized(width, height);
        resized = true;
    }
    // Even with an unchanged buffer the CSS size may differ (zoom): map with the true ratio.
    const float pixelsPerCss = cssWidth > 0 ? static_cast<float>(bufferWidth_ / cssWidth) : 1.0f;
    input_.SetSurface(pixelsPerCss, viewport_, bufferHeight_);
    return resized;
}

void WebGame::Frame() {
    // Answers from the score server, and what is due to be sent, even while paused.
    if (scoreServer_) scoreServer_->Update();
    if (!host_ || contextLost_) return;
    const bool resized = FitCanvas();
    const double now = emscripten_get_now();
    const double delta = lastFrameMs_ < 0 ? 0.0 : (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    if (paused_) {
        // A resized canvas comes back blank: show the paused game again.
        if (resized) renderer_->Draw(host_->scene(), 0.0f);
        return;
    }
    if (frameHook_) frameHook_(delta);
    if (runs_) runs_->recorder().Frame(delta);
    if (recording_) {
        recording_->session().Frame(delta);
        recording_->trace().BeginFrame(recording_->session().games(), host_->scene(), delta);
    }
    host_->RunFrame(delta);  // the renderer draws inside, as the frame observer
    lastFrameWorkMs_ = emscripten_get_now() - now;
    if (renderer_->contextLost()) {
        OnContextLost();
        return;
    }
    if (application_.TakeQuitRequest()) {
        QuitGame();
        platform::page::ShowFatal("Thanks for playing. Reload the page to play again.");
        return;
    }
    application_.FrameDrawn();
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        platform::page::FirstFrameDrawn();
    }
}

void WebGame::OnHidden() {
    if (!host_ || paused_) return;
    paused_ = true;
    host_->scene().Pause();
    store_.Flush();
    if (recording_) recording_->session().Paused();
    if (runs_) {
        runs_->recorder().Paused();
        pausedAtMicros_ = (recording_ ? recording_->session().clock() : static_cast<engine::WallClock&>(clock_)).NowUtcMicros();
    }
}

void WebGame::OnVisible() {
    if (!host_ || !paused_) return;
    paused_ = false;
    lastFrameMs_ = -1;  // the hidden time is not game time
    if (recording_) recording_->session().CatchUp();
    host_->scene().Resume();
    if (recording_) recording_->session().Resumed();
    if (runs_) {
        const engine::WallClock& clock = recording_ ? recording_->session().clock() : static_cast<engine::WallClock&>(clock_);
        runs_->recorder().Resumed((clock.NowUtcMicros() - pausedAtMicros_) / 1'000'000);
    }
}

void WebGame::OnPageHide() {
    // The tab may never come back: quit now, the game saves as it closes.
    if (host_) QuitGame();
}

void WebGame::OnPageRestored() {
    if (!host_ && !contextLost_) (void)StartGame();
}

void WebGame::OnContextLost() {
    if (contextLost_) return;
    contextLost_ = true;
    if (host_) QuitGame();
    platform::page::ShowFatal("The browser took the graphics away from the game. Reload the page to play again.");
}

void WebGame::OnContextRestored() {
    if (!contextLost_) return;
    // Nothing made in the lost context survives: a new renderer, then the game
    // again from what it saved as the context went, as a reload would.
    std::string error;
    renderer_ = render::Renderer::Create({}, error);
    if (!renderer_) {
        (void)GraphicsFailed(error);
        return;
    }
    contextLost_ = false;
    bufferWidth_ = bufferHeight_ = 0;  // the new renderer learns the canvas's size
    FitCanvas();
    if (StartGame()) platform::page::HideFatal();
}

}  // namespace web
