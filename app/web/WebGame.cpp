#include "web/WebGame.h"

#include "game/presentation/HapticFeedback.h"
#include "platform/web/WebPage.h"

#include <GLFW/glfw3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace web {
namespace {

// A phone at 3x or more gains nothing visible from the extra pixels.
constexpr double kMaxPixelRatio = 3.0;

std::uint64_t SeedFromTime() { return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^ 0x9e3779b97f4a7c15ull; }

}  // namespace

WebGame::WebGame()
    : store_([](std::string_view message) { platform::page::ShowStorageProblem(message); }),
      random_(SeedFromTime() ^ static_cast<std::uint64_t>(emscripten_date_now())) {
    engine::Log::SetSink(&log_);
    input_.SetGestureHandler([] { platform::page::ResumeAudio(); });
}

WebGame::~WebGame() {
    if (game_) QuitGame();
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
    window_ = glfwCreateWindow(360, 640, "Brellow", nullptr, nullptr);
    if (!window_) {
        platform::page::ShowFatal("This browser could not start WebGL 2, which the game needs to draw.");
        return false;
    }
    glfwMakeContextCurrent(window_);

    render::RendererOptions options;
    options.fontPath = BRELLOW_ASSET_DIR "/fonts/DejaVuSans-Bold.ttf";
    // Particle templates are optional designer data, as on the desktop.
    const std::string effects = BRELLOW_ASSET_DIR "/data/effects.json";
    if (std::FILE* file = std::fopen(effects.c_str(), "rb")) {
        std::fclose(file);
        options.effectsPath = effects;
    }
    std::string error;
    renderer_ = render::Renderer::Create(options, error);
    if (!renderer_) {
        engine::Log::Error("the renderer cannot start: " + error);
        platform::page::ShowFatal("The game could not prepare its graphics in this browser:\n" + error);
        return false;
    }
    FitCanvas();
    return StartGame();
}

bool WebGame::StartGame() {
    brellow::GameEnvironment environment;
    environment.services.store = &store_;
    environment.services.clock = &clock_;
    environment.services.random = &random_;
    environment.services.application = &application_;
    // Opened here, after the page exists; its audio context resumes on the first touch or key.
    if (!audio_) audio_ = std::make_unique<platform::OpenAlAudio>();
    environment.services.audio = audio_.get();
    environment.dataDirectory = BRELLOW_ASSET_DIR "/data";
    std::string error;
    game_ = brellow::Game::Create(environment, error);
    if (!game_) {
        engine::Log::Error("the game data is broken:\n" + error);
        platform::page::ShowFatal("The game's data is broken, so it cannot start:\n" + error);
        return false;
    }
    game_->scene().SetFrameObserver(renderer_.get());
    input_.SetTarget(&game_->scene().input());
    // Browsers that vibrate are the Android ones; the game vibrates only there.
    brellow::HapticFeedback::Bind(platform::WebVibration::Supported() ? &vibration_ : nullptr);
    paused_ = false;
    lastFrameMs_ = -1;
    // A page opened in a background tab starts paused, as a phone app would.
    if (platform::WebLifecycle::Hidden()) OnHidden();
    return true;
}

void WebGame::QuitGame() {
    input_.SetTarget(nullptr);
    game_->scene().Quit();
    store_.Flush();
    game_.reset();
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
        emscripten_set_canvas_element_size(kCanvas, width, height);
        bufferWidth_ = width;
        bufferHeight_ = height;
        viewport_ = render::FitCanvas(width, height);
        renderer_->SetTargetSize(width, height);
        resized = true;
    }
    // Even with an unchanged buffer the CSS size may differ (zoom): map with the true ratio.
    const float pixelsPerCss = cssWidth > 0 ? static_cast<float>(bufferWidth_ / cssWidth) : 1.0f;
    input_.SetSurface(pixelsPerCss, viewport_, bufferHeight_);
    return resized;
}

void WebGame::Frame() {
    if (!game_ || contextLost_) return;
    const bool resized = FitCanvas();
    const double now = emscripten_get_now();
    const double delta = lastFrameMs_ < 0 ? 0.0 : (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    if (paused_) {
        // A resized canvas comes back blank: show the paused game again.
        if (resized) renderer_->Draw(game_->scene(), 0.0f);
        return;
    }
    game_->scene().RunFrame(delta);  // the renderer draws inside, as the frame observer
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
    if (!game_ || paused_) return;
    paused_ = true;
    game_->scene().Pause();
    store_.Flush();
}

void WebGame::OnVisible() {
    if (!game_ || !paused_) return;
    paused_ = false;
    lastFrameMs_ = -1;  // the hidden time is not game time
    game_->scene().Resume();
}

void WebGame::OnPageHide() {
    // The tab may never come back: quit now, the game saves as it closes.
    if (game_) QuitGame();
}

void WebGame::OnPageRestored() {
    if (!game_ && !contextLost_) (void)StartGame();
}

void WebGame::OnContextLost() {
    if (contextLost_) return;
    contextLost_ = true;
    if (game_) QuitGame();
    platform::page::ShowFatal("The browser took the graphics away from the game. Reload the page to play again.");
}

}  // namespace web
