// brellow: the game in a desktop window.
//
// Exit codes: 0 closed normally, 2 bad command line or broken game data,
// 3 no display (use brellow-sim or the web build), 4 no usable OpenGL ES 3
// context, or the context was lost.
#include "desktop/DesktopOptions.h"
#include "desktop/WindowFrontEnd.h"
#include "sim/RecordedSession.h"
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"
#include "sim/StateDump.h"
#include "sim/TraceWriter.h"

#include "engine/Random.h"
#include "engine/ReadFile.h"
#include "game/scene/GameData.h"
#include "host/GameHost.h"
#include "platform/common/SystemClock.h"
#include "platform/desktop/DesktopApplication.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/openal/DeferredAudio.h"
#include "platform/services/LocalServices.h"
#include "platform/sqlite/DefaultStorePath.h"
#include "platform/sqlite/OpenPreferenceStore.h"
#include "render/Offscreen.h"
#include "render/Renderer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;
constexpr int kExitGraphics = 4;

void SaveFrame(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> pixels;
    render::ReadPixels(width, height, pixels);
    std::string error;
    if (render::SaveImage(path, pixels.data(), width, height, error)) {
        std::cerr << "brellow: saved " << path << "\n";
    } else {
        std::cerr << "brellow: screenshot: " << error << "\n";
    }
}

/// The start-up benchmark compares this with the moment it started the program.
void ReportFirstFrame(const std::string& path) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::ofstream(path) << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << "\n";
}

/// With `--scenario FILE` the command line is the headless runner's: its
/// options, and FILE as the script; `--size WIDTHxHEIGHT` (taken out here)
/// sets the window, so a script can be seen on any screen shape.
bool IsScenarioRun(int argc, char** argv, std::vector<const char*>& simArgs, const char*& size) {
    bool scenario = false;
    simArgs.assign(argv, argv + argc);
    for (auto it = simArgs.begin(); it != simArgs.end(); ++it) {
        if (std::strcmp(*it, "--scenario") == 0) {
            simArgs.erase(it);
            scenario = true;
            break;
        }
    }
    for (auto it = simArgs.begin(); scenario && it != simArgs.end(); ++it) {
        if (std::strcmp(*it, "--size") == 0 && it + 1 != simArgs.end()) {
            size = *(it + 1);
            simArgs.erase(it, it + 2);
            break;
        }
    }
    return scenario;
}

std::unique_ptr<platform::DesktopWindow> OpenWindow(const platform::WindowOptions& options, int& exitCode) {
    std::string error;
    platform::WindowError kind = platform::WindowError::None;
    auto window = platform::DesktopWindow::Open(options, kind, error);
    if (window) return window;
    std::cerr << "brellow: " << error << "\n";
    if (kind == platform::WindowError::NoDisplay) {
        std::cerr << "brellow: the desktop game needs a graphical display. Without one, run the game headless "
                     "with brellow-sim (scenarios, tests, bots), or play the web build in a browser.\n";
        exitCode = kExitNoDisplay;
    } else {
        exitCode = kExitGraphics;
    }
    return nullptr;
}

int RunScenario(const std::vector<const char*>& simArgs, const char* size) {
    std::string error;
    const auto options = sim::ParseSimOptions(static_cast<int>(simArgs.size()), simArgs.data(), error);
    platform::WindowOptions windowOptions;
    if (!options || (size && !desktop::ParseWindowSize(size, windowOptions.width, windowOptions.height, error))) {
        std::cerr << "brellow: " << error << "\nusage: brellow --scenario FILE [--size WIDTHxHEIGHT] [the options of brellow-sim]\n";
        return kExitUsage;
    }
    std::string script;
    if (!engine::ReadFile(options->scriptPath, script)) {
        std::cerr << "brellow: cannot read the script " << options->scriptPath << "\n";
        return kExitUsage;
    }
    int exitCode = 0;
    auto window = OpenWindow(windowOptions, exitCode);
    if (!window) return exitCode;
    auto renderer = render::Renderer::Start({});
    if (!renderer->FinishShaders(error)) {
        std::cerr << "brellow: the renderer cannot start: " << error << "\n";
        return kExitGraphics;
    }
    desktop::WindowFrontEnd frontEnd(*window, *renderer);
    sim::SimRunner runner(*options, std::cout, std::cerr, &frontEnd);
    return runner.Run(script);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> simArgs;
    const char* size = nullptr;
    if (IsScenarioRun(argc, argv, simArgs, size)) return RunScenario(simArgs, size);

    std::string error;
    const auto options = desktop::ParseDesktopOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::cerr << "brellow: " << error << "\n";
        std::cerr << desktop::DesktopUsage() << "\n";
        return error.empty() ? 0 : kExitUsage;
    }

    platform::WindowOptions windowOptions;
    windowOptions.width = options->width;
    windowOptions.height = options->height;
    int exitCode = 0;
    auto window = OpenWindow(windowOptions, exitCode);
    if (!window) return exitCode;
    // Its shaders compile while the game reads its data and builds its scene.
    auto renderer = render::Renderer::Start({});

    const std::filesystem::path storePath =
        options->storePath.empty() ? platform::DefaultStorePath() : std::filesystem::path(options->storePath);
    auto store = platform::OpenPreferenceStore(storePath);
    platform::SystemClock systemClock;
    engine::Random random(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    platform::DeferredAudio audio;  // opened after the first frame; no device: one message, then silent play
    platform::DesktopApplication application;

    std::unique_ptr<sim::TraceWriter> trace;
    if (!options->tracePath.empty()) {
        trace = std::make_unique<sim::TraceWriter>(options->tracePath);
        if (!trace->ok()) {
            std::cerr << "brellow: --trace: cannot write " << options->tracePath << "\n";
            return kExitUsage;
        }
    }
    std::filesystem::path analyticsPath = storePath;
    analyticsPath += ".analytics.jsonl";
    platform::LocalServices services(*store, trace.get(), analyticsPath);
    services.video().SetPlayedTimings();

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> recordFile(nullptr, std::fclose);
    std::unique_ptr<sim::RecordedSession> recording;
    if (!options->recordPath.empty()) {
        recordFile.reset(std::fopen(options->recordPath.c_str(), "w"));
        brellow::data::DataErrors errors;
        const brellow::data::GameSettings settings = brellow::LoadSettings(options->dataDirectory, errors);
        if (!recordFile || !errors.empty()) {
            std::cerr << "brellow: --record: " << (recordFile ? errors.Report() : "cannot write " + options->recordPath) << "\n";
            return kExitUsage;
        }
        // Written as it is made, so a crash leaves the recording up to its last frame.
        recording = std::make_unique<sim::RecordedSession>(systemClock, [file = recordFile.get()](std::string_view text) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fflush(file);
        });
        random.Seed(recording->seed());
        recording->Begin(*store, settings.prefs, services, "the desktop window");
    }
    engine::Services backEnds;
    backEnds.store = store.get();
    backEnds.clock = recording ? &recording->clock() : &systemClock;
    backEnds.recorder = trace.get();
    backEnds.random = &random;
    backEnds.audio = &audio;
    backEnds.application = &application;
    auto host = host::GameHost::Start(backEnds, services, options->dataDirectory, error);
    if (!host) {
        std::cerr << "brellow: the game data is broken:\n" << error;
        return kExitUsage;
    }
    if (!renderer->FinishShaders(error)) {
        std::cerr << "brellow: the renderer cannot start: " << error << "\n";
        return kExitGraphics;
    }
    renderer->particles().effects() = host->game().data().effects;
    engine::Scene& scene = host->scene();
    scene.SetFrameObserver(renderer.get());
    if (options->watch) host->WatchData(options->dataDirectory);
    if (recording) recording->Attach(scene);

    platform::DesktopSession session(scene);
    int windowWidth = 0, windowHeight = 0, fbWidth = 0, fbHeight = 0;
    window->WindowSize(windowWidth, windowHeight);
    window->FramebufferSize(fbWidth, fbHeight);
    session.SetWindowSize(windowWidth, windowHeight);
    if (recording) recording->Resized(windowWidth, windowHeight);
    renderer->SetTargetSize(fbWidth, fbHeight);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frames = 0;
    bool firstFrameReported = options->firstFrameReportPath.empty();
    while (true) {
        if (scene.paused()) {
            window->WaitEvents(0.25);
        } else {
            window->PollEvents();
        }
        platform::WindowEvent event;
        while (window->NextEvent(event)) {
            const bool wasPaused = scene.paused();
            if (recording && wasPaused) recording->CatchUp();
            session.Handle(event);
            if (recording && scene.paused() != wasPaused) wasPaused ? recording->Resumed() : recording->Paused();
            if (event.type == platform::WindowEvent::Type::Resized) {
                if (recording) recording->Resized(event.width, event.height);
                fbWidth = event.fbWidth;
                fbHeight = event.fbHeight;
                renderer->SetTargetSize(fbWidth, fbHeight);
            }
        }
        if (session.closeRequested() || application.quitRequested()) break;

        const auto now = Clock::now();
        if (scene.paused()) {
            // Keep the window's picture while the game waits; no time passes.
            renderer->Draw(scene, 0);
            last = now;
        } else {
            const double delta = std::chrono::duration<double>(now - last).count();
            if (recording) recording->Frame(delta);
            if (trace) trace->BeginFrame(1, scene, delta);  // the window plays one game
            host->RunFrame(delta);
            last = now;
            ++frames;
        }
        const std::string shot = application.TakeScreenshotRequest();
        if (!shot.empty()) SaveFrame(shot, fbWidth, fbHeight);
        const bool lastFrame = options->frames > 0 && frames >= options->frames;
        if (lastFrame && !options->screenshotPath.empty()) SaveFrame(options->screenshotPath, fbWidth, fbHeight);
        if (!window->SwapBuffers() || renderer->contextLost()) {
            std::cerr << "brellow: the graphics context was lost; saving and closing.\n";
            exitCode = kExitGraphics;
            break;
        }
        if (!firstFrameReported && frames > 0) {
            ReportFirstFrame(options->firstFrameReportPath);
            firstFrameReported = true;
        }
        if (frames > 0) audio.Open();
        if (lastFrame) break;

        // Frame pacing: sleep off what is left of the frame at the game's rate.
        const auto budget = std::chrono::duration<double>(1.0 / application.frameRate());
        const auto spent = Clock::now() - now;
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    if (recording) {
        // The state the replay's last line dumps, to hold it against.
        std::cout << sim::DumpState(host->game(), services, {host->videoShowing(), host->leaderboardShowing()}, 1)
                  << std::endl;
        recording->End();
    }
    host->Quit();
    return exitCode;
}
