// The game in a browser tab: the web back ends, the GL context, one running
// brellow::Game, and the frame that the browser's main loop calls.
#pragma once

#include "platform/openal/DeferredAudio.h"
#include "web/WebRecording.h"
#include "sim/RunReporting.h"

#include "engine/Random.h"
#include "host/GameHost.h"
#include "platform/web/ConsoleLog.h"
#include "platform/web/WebApplication.h"
#include "platform/web/WebClock.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebLifecycle.h"
#include "platform/web/WebPreferenceStore.h"
#include "platform/web/WebServiceStorage.h"
#include "platform/web/WebAppInstall.h"
#include "platform/web/WebVibration.h"
#include "platform/services/LocalServices.h"
#include "platform/services/ScoreServerClient.h"
#include "platform/web/FetchHttpClient.h"
#include "render/Renderer.h"

#include <functional>
#include <memory>
#include <string>

struct GLFWwindow;

namespace web {

class WebGame final : public platform::LifecycleListener {
public:
    static constexpr const char* kCanvas = "#canvas";

    WebGame();
    ~WebGame() override;

    /// Opens the GL context and starts the game; false (the page told why) when it cannot run.
    [[nodiscard]] bool Start();
    /// One browser frame: resize, run the scene (which draws).
    void Frame();
    /// Call once the browser's main loop runs.
    void MainLoopStarted() { application_.MainLoopStarted(); }

    [[nodiscard]] brellow::Game* game() { return host_ ? &host_->game() : nullptr; }
    [[nodiscard]] host::GameHost* host() { return host_.get(); }
    /// The session's recording when the page was opened with ?record, else null.
    [[nodiscard]] WebRecording* recording() { return recording_.get(); }
    /// The phone's services as local stand-ins, kept in localStorage; they outlive each game.
    [[nodiscard]] platform::LocalServices& services() { return services_; }
    /// What the game asks of the page (addresses to open among them).
    [[nodiscard]] platform::WebApplication& application() { return application_; }
    [[nodiscard]] bool paused() const { return paused_; }
    /// The score server's client when one is named (settings.json, or the page's ?scoreserver), else null.
    [[nodiscard]] platform::ScoreServerClient* scoreServer() { return scoreServer_.get(); }
    /// Called before each game frame with its time step (the page's test drive).
    void SetFrameHook(std::function<void(double)> hook) { frameHook_ = std::move(hook); }
    /// Milliseconds the last game frame took, from its input to its draw.
    [[nodiscard]] double lastFrameWorkMs() const { return lastFrameWorkMs_; }

    void OnHidden() override;
    void OnVisible() override;
    void OnPageHide() override;
    void OnPageRestored() override;
    void OnContextLost() override;
    void OnContextRestored() override;

private:
    [[nodiscard]] bool StartGame();
    /// With a score server: its client and the recorder of each run that reports a score.
    void ConnectScoreServer();
    void QuitGame();
    /// Follows the canvas's CSS size and pixel ratio; true when the buffer changed.
    bool FitCanvas();

    platform::ConsoleLog log_;
    platform::WebPreferenceStore store_;
    platform::WebClock clock_;
    std::unique_ptr<WebRecording> recording_ = WebRecording::Requested() ? std::make_unique<WebRecording>(clock_) : nullptr;
    platform::LocalServices services_{platform::WebServiceStorage(), recording_ ? &recording_->trace() : nullptr};
    std::uint64_t seed_;  // the generator's, named in each run's replay
    engine::Random random_;
    platform::WebApplication application_{kCanvas};
    platform::WebVibration vibration_{recording_ ? &recording_->trace() : nullptr};
    platform::WebAppInstall appInstall_;
    platform::DeferredAudio audio_;
    platform::WebInput input_{kCanvas};
    platform::WebLifecycle lifecycle_{kCanvas, *this};
    GLFWwindow* window_ = nullptr;
    std::unique_ptr<render::Renderer> renderer_;
    brellow::data::GameSettings settings_;
    std::unique_ptr<platform::FetchHttpClient> http_;
    std::unique_ptr<platform::ScoreServerClient> scoreServer_;
    std::unique_ptr<sim::RunReporting> runs_;
    std::int64_t pausedAtMicros_ = 0;
    std::unique_ptr<host::GameHost> host_;
    render::Viewport viewport_;
    int bufferWidth_ = 0, bufferHeight_ = 0;
    std::function<void(double)> frameHook_;
    double lastFrameWorkMs_ = 0;
    double lastFrameMs_ = -1;  // negative: the next frame starts the clock afresh
    bool paused_ = false;
    bool firstFrameDrawn_ = false;
    bool contextLost_ = false;
    bool recordingBegun_ = false;
};

}  // namespace web
