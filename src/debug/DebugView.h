// The debug view: a look inside the frame for developers and QA, over the
// top of the game. The debug key (F1, or three fingers on a touch screen)
// shows and hides it; it is off at every start. It shows the frame time graph
// (logic, render, total), draw calls, the game's state, the last trace lines
// and the store's writes per minute; with the BRELLOW_QA_TOOLS build option,
// the QA buttons too.
//
// Hidden, it is one component that reads the debug key each frame and owns
// no other object: its elements are built when it shows and destroyed when it
// hides, and only while it shows does it stand in front of the scene's frame
// observer (to time the drawing) and its event recorder (to keep the trace).
#pragma once

#include "debug/FrameGraph.h"
#include "debug/TraceTail.h"

#include "engine/Component.h"
#include "engine/Scene.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#ifndef BRELLOW_QA_TOOLS
#define BRELLOW_QA_TOOLS 0
#endif

namespace brellow {
class Game;
}
namespace platform {
class CountingPreferenceStore;
class LocalRewardedVideoService;
}  // namespace platform

namespace debug {

class ShiftedClock;

/// What the view reads and the QA buttons move; any may be null.
struct DebugSources {
    const platform::CountingPreferenceStore* store = nullptr;  ///< the store's writes
    platform::LocalRewardedVideoService* video = nullptr;      ///< QA: the video stand-in
    ShiftedClock* clock = nullptr;                             ///< QA: the game's clock
};

class DebugView final : public engine::Component, public engine::FrameObserver {
public:
    /// Name of its root object; its elements' paths start with it ("DebugView/AddCoins").
    static constexpr std::string_view kName = "DebugView";
    /// Whether this build has the QA buttons.
    static constexpr bool kQaTools = BRELLOW_QA_TOOLS != 0;

    /// Adds the hidden view to the game's scene, after everything else; the
    /// game and the sources must outlive it.
    static DebugView& AddTo(brellow::Game& game, const DebugSources& sources);

    [[nodiscard]] bool showing() const { return shown_; }
    void Show();
    void Hide();
    /// Adds the button "Download recording" (DebugView/DownloadRecording), which
    /// calls `download`: a session being recorded (the browser's ?record).
    void OfferRecording(std::function<void()> download) { downloadRecording_ = std::move(download); }

    void OnRender(const engine::Scene& scene) override;
    [[nodiscard]] int DrawCallsLastFrame() const override;

protected:
    void EarlyUpdate(double frameSeconds) override;
    void OnDestroy() override;

private:
    using Clock = std::chrono::steady_clock;

    void Build();
    void TakePress(engine::Input& input);
    /// Stops standing in front of the scene's observer and recorder.
    void Detach();
#if BRELLOW_QA_TOOLS
    void BuildQaButtons();
    void TakeQaPress(engine::Input& input, engine::Vec2 point);
#endif
    void Refresh();
    void WriteFrameLine();
    void WriteStoreLine();

    brellow::Game* game_ = nullptr;
    DebugSources sources_;
    engine::Canvas* canvas_ = nullptr;
    bool shown_ = false;
    engine::FrameObserver* drawer_ = nullptr;  // what draws the frame, timed while the view shows
    TraceTail trace_;
    FrameGraph graph_;

    engine::Text* frameText_ = nullptr;
    engine::Text* stateText_ = nullptr;
    engine::Text* storeText_ = nullptr;
    engine::Text* traceText_ = nullptr;
    engine::Text* statusText_ = nullptr;
    engine::Text* videoLabel_ = nullptr;
    std::array<engine::GameObject*, 4> qaButtons_{};
    std::function<void()> downloadRecording_;
    engine::GameObject* downloadButton_ = nullptr;

    Clock::time_point frameStart_{};
    bool timing_ = false;       // frameStart_ holds this frame's start
    FrameSample pending_;        // the frame in progress, to be completed by the next start
    bool pendingDrawn_ = false;
    // Seconds of frames since the view showed (the frames' own time, so a
    // scripted run refreshes the labels as a played one does).
    double shownSeconds_ = 0;
    double nextRefresh_ = 0;
    // The store's counts at each label refresh of the last minute.
    struct StoreMark {
        double at = 0;
        std::int64_t writes = 0, commits = 0;
    };
    std::array<StoreMark, 241> storeMarks_{};
    int storeMarkCount_ = 0, storeMarkNext_ = 0;
    std::array<char, 768> text_{};
};

}  // namespace debug
