/*
 * Times the frames of the running game and shows them with its state, store traffic and recent
 * events. Show puts the view in front of the scene's frame observer and recorder and builds the
 * elements; Hide gives both back and destroys the elements. A frame's sample takes two callbacks:
 * OnRender fills in logic and render time, and the next EarlyUpdate adds the total and passes it
 * to the graph. The labels are rewritten on a slower beat, through the one buffer text_.
 */
#include "debug/DebugView.h"

#include "debug/GameStateText.h"
#if BRELLOW_QA_TOOLS
#include "debug/QaTools.h"
#endif

#include "game/scene/Game.h"
#include "platform/common/CountingPreferenceStore.h"
#include "platform/services/OverlayKit.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <cstdio>
#include <string>
#include <vector>

namespace debug {

namespace {

namespace overlay = platform::overlay;

constexpr engine::Color kText{0.95f, 0.96f, 0.98f, 1};
constexpr engine::Color kDim{0.7f, 0.74f, 0.8f, 1};
constexpr double kRefreshSeconds = 0.25;  // labels four times a second: readable, cheap
// At one mark every 0.25 s, 60 s is 240 steps, which takes the 241 marks storeMarks_ holds. Change
// this, kRefreshSeconds and that array together, or the window comes out shorter than meant.
constexpr double kStoreWindowSeconds = 60;
// Equal to the size of text_, so whatever fits the shared buffer also fits a label without a new
// allocation.
constexpr std::size_t kLabelCapacity = 768;

// Converts to float milliseconds, so fractions such as 16.7 are kept.
float Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); }

engine::Text& Line(engine::Scene& scene, engine::GameObject& root, std::string name, float y, float height,
                   float fontSize, engine::Color color = kText) {
    engine::Text& text = overlay::Label(overlay::Element(scene, root, std::move(name), {0, y}, {1020, height}), "",
                                        fontSize, color, engine::TextAlignment::Left);
    text.text.reserve(kLabelCapacity);  // refreshed in place, never grown while shown
    return text;
}

}  // namespace

DebugView& DebugView::AddTo(brellow::Game& game, const DebugSources& sources) {
    engine::Scene& scene = game.scene();
    engine::GameObject& root = scene.CreateObject(std::string(kName));
    // Above every canvas, the platform's views included.
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = overlay::kSortingOrder + 1;
    canvas.SetEnabled(false);
    DebugView& view = root.AddComponent<DebugView>();
    view.game_ = &game;
    view.sources_ = sources;
    view.canvas_ = &canvas;
    return view;
}

void DebugView::EarlyUpdate(double frameSeconds) {
    engine::Input& input = scene().input();
    if (input.GetKeyDown(engine::Key::Debug)) {
        if (shown_) Hide();
        else Show();
    }
    if (!shown_) return;

    const Clock::time_point now = Clock::now();
    // A sample needs a known start and a drawing since then. The first frame after Show has no
    // start yet, and a frame that was not drawn is dropped rather than added with old figures.
    if (timing_ && pendingDrawn_) {
        // Start to start, so it also holds the time spent outside logic and render, such as
        // waiting for the display.
        pending_.totalMs = Ms(now - frameStart_);
        graph_.Add(pending_);
    }
    frameStart_ = now;
    timing_ = true;
    pendingDrawn_ = false;
    // Before the refresh test, so a QA button that pulls nextRefresh_ forward has its effect on
    // the labels in this same frame.
    TakePress(input);
    shownSeconds_ += frameSeconds;
    if (shownSeconds_ >= nextRefresh_) {
        nextRefresh_ = shownSeconds_ + kRefreshSeconds;
        Refresh();
    }
}

void DebugView::OnRender(const engine::Scene& scene) {
    const Clock::time_point start = Clock::now();
    if (drawer_) drawer_->OnRender(scene);
    // Logic is the time from this frame's EarlyUpdate to the start of drawing; it is 0 when Show
    // was called after that point and no start is known.
    pending_.logicMs = timing_ ? Ms(start - frameStart_) : 0;
    pending_.renderMs = Ms(Clock::now() - start);
    pendingDrawn_ = true;
}

// -1 means there is no drawer to ask; WriteFrameLine then prints "-".
int DebugView::DrawCallsLastFrame() const { return drawer_ ? drawer_->DrawCallsLastFrame() : -1; }

void DebugView::Show() {
    // A second Show would store this view as its own drawer_, and OnRender would then call itself
    // without end.
    if (shown_) return;
    shown_ = true;
    engine::Scene& s = scene();
    drawer_ = s.frameObserver();
    s.SetFrameObserver(this);
    // The current recorder is handed to trace_ before trace_ takes its place; the other way round
    // trace_ would be given itself.
    trace_.Listen(s.recorder(), &s.time().frameCount);
    s.SetRecorder(&trace_);
    // Clears what an earlier showing left, so the hidden time is not counted as one long frame.
    timing_ = pendingDrawn_ = false;
    // The old marks go with the clock: shownSeconds_ starts again at 0, and their times would lie
    // ahead of it.
    storeMarkCount_ = storeMarkNext_ = 0;
    shownSeconds_ = nextRefresh_ = 0;
    Build();
    canvas_->SetEnabled(true);
}

void DebugView::Hide() {
    if (!shown_) return;
    shown_ = false;
    Detach();
    engine::Scene& s = scene();
    canvas_->SetEnabled(false);
    // A copy of the child list, so the loop does not depend on the root's own list while objects
    // are destroyed.
    const std::vector<engine::GameObject*> elements = gameObject().children();
    for (engine::GameObject* element : elements) s.Destroy(*element);
    graph_.Clear();
    // The elements are gone, so no pointer to them may stay; Build sets them again at the next
    // Show.
    frameText_ = stateText_ = storeText_ = traceText_ = statusText_ = videoLabel_ = nullptr;
    qaButtons_ = {};
    downloadButton_ = nullptr;
}

// Also runs from OnDestroy on a view that is hidden: neither check matches then, and the scene is
// left alone.
void DebugView::Detach() {
    engine::Scene& s = scene();
    // Give back only what is still ours: a back end may have set its own since.
    if (s.frameObserver() == this) s.SetFrameObserver(drawer_);
    if (s.recorder() == &trace_) s.SetRecorder(trace_.next());
    drawer_ = nullptr;
}

// The scene is going: its objects go with it, only the pointers are given back.
void DebugView::OnDestroy() { Detach(); }

void DebugView::Build() {
    engine::Scene& s = scene();
    engine::GameObject& root = gameObject();
    // Presses go through the panel to the game: it is played with the view open.
    overlay::Panel(overlay::Element(s, root, "Panel", {0, 520}, {1060, 880}), {0.04f, 0.05f, 0.07f, 0.78f}, 18)
        .raycastTarget = false;
    frameText_ = &Line(s, root, "Frame", 925, 44, 28);
    graph_.Build(s, root, {0, 790}, {960, 200});
    Line(s, root, "Legend", 672, 36, 24, kDim)
        .SetText("green: logic   blue: render   grey: whole frame   line: 16.7 ms");
    stateText_ = &Line(s, root, "State", 540, 200, 28);
    storeText_ = &Line(s, root, "Store", 420, 36, 28);
    traceText_ = &Line(s, root, "Trace", 300, 190, 26, kDim);
    // Looked at once per showing: a download offered while the view is open gets its button the
    // next time it shows.
    if (downloadRecording_) {
        downloadButton_ = &overlay::Button(s, root, "DownloadRecording", {330, 110}, {360, 64}, "Download recording",
                                           {0.2f, 0.6f, 0.45f, 1});
    }
#if BRELLOW_QA_TOOLS
    BuildQaButtons();
#endif
}

// Each text must reach its label before the next one is written, since they share text_.
void DebugView::Refresh() {
    WriteFrameLine();
    WriteGameState(*game_, text_.data(), text_.size());
    stateText_->SetText(text_.data());
    WriteStoreLine();
    trace_.Write(text_.data(), text_.size());
    traceText_->SetText(text_[0] ? text_.data() : "(no events since the view opened)");
#if BRELLOW_QA_TOOLS
    std::snprintf(text_.data(), text_.size(), "Video: %s", QaVideoOutcomeName(sources_.video).data());
    videoLabel_->SetText(text_.data());
#endif
}

void DebugView::WriteFrameLine() {
    const FrameSample mean = graph_.Mean();
    const FrameSample worst = graph_.Worst();
    const int drawCalls = DrawCallsLastFrame();
    char calls[16] = "-";
    if (drawCalls >= 0) std::snprintf(calls, sizeof calls, "%d", drawCalls);
    std::snprintf(text_.data(), text_.size(), "frame %.1f ms (worst %.1f)  logic %.2f  render %.2f  draws %s",
                  mean.totalMs, worst.totalMs, mean.logicMs, mean.renderMs, calls);
    frameText_->SetText(text_.data());
}

void DebugView::WriteStoreLine() {
    if (!sources_.store) {
        storeText_->SetText("store: not counted here");
        return;
    }
    // One mark a refresh; the rate is over the oldest mark of the last minute.
    const int capacity = static_cast<int>(storeMarks_.size());
    storeMarks_[static_cast<std::size_t>(storeMarkNext_)] = {shownSeconds_, sources_.store->writes(),
                                                             sources_.store->commits()};
    storeMarkNext_ = (storeMarkNext_ + 1) % capacity;
    if (storeMarkCount_ < capacity) ++storeMarkCount_;
    // The ring's oldest mark. After three marks next and count are both 3, giving 0; once full,
    // with next at 10, it is (10 - 241 + 241) % 241 = 10, the slot to be overwritten next.
    int oldest = (storeMarkNext_ - storeMarkCount_ + capacity) % capacity;
    // Ends at the newest mark at the latest, whose age is 0.
    while (shownSeconds_ - storeMarks_[static_cast<std::size_t>(oldest)].at > kStoreWindowSeconds) {
        oldest = (oldest + 1) % capacity;
    }
    const StoreMark& from = storeMarks_[static_cast<std::size_t>(oldest)];
    const float seconds = static_cast<float>(shownSeconds_ - from.at);
    // Scales the window to a minute: 5 writes in 15 s are shown as 20. The first refresh has only
    // its own mark, so 0 seconds gives a rate of 0 instead of a division by zero.
    const float perMinute = seconds > 0 ? 60.0f / seconds : 0.0f;
    std::snprintf(text_.data(), text_.size(), "store: %.0f writes, %.0f commits a minute (%.0f s)  %lld since start",
                  static_cast<float>(sources_.store->writes() - from.writes) * perMinute,
                  static_cast<float>(sources_.store->commits() - from.commits) * perMinute, seconds,
                  static_cast<long long>(sources_.store->writes()));
    storeText_->SetText(text_.data());
}

void DebugView::TakePress(engine::Input& input) {
    if (!input.GetPointerDown()) return;
    const engine::Vec2 point = input.pointerPosition();
    if (downloadButton_ && overlay::Covers(*downloadButton_, point)) {
        // Only a press on a button is consumed; any other is left for the game.
        input.ConsumePointer();
        downloadRecording_();
        return;
    }
#if BRELLOW_QA_TOOLS
    TakeQaPress(input, point);
#endif
}

#if BRELLOW_QA_TOOLS

void DebugView::BuildQaButtons() {
    engine::Scene& s = scene();
    engine::GameObject& root = gameObject();
    // The centres are 260 apart, which leaves 20 between buttons. Their places in qaButtons_ are
    // the case numbers in TakeQaPress.
    constexpr engine::Vec2 kSize{240, 80};
    qaButtons_[0] = &overlay::Button(s, root, "AddCoins", {-390, 175}, kSize, "+1000 coins", {0.9f, 0.65f, 0.15f, 1});
    qaButtons_[1] = &overlay::Button(s, root, "NextDay", {-130, 175}, kSize, "Next day", {0.3f, 0.55f, 0.9f, 1});
    qaButtons_[2] = &overlay::Button(s, root, "FailRun", {130, 175}, kSize, "Fail run", {0.85f, 0.3f, 0.3f, 1});
    qaButtons_[3] = &overlay::Button(s, root, "VideoOutcome", {390, 175}, kSize, "Video", {0.55f, 0.4f, 0.85f, 1});
    // Relies on overlay::Button putting its label in the last child; Refresh writes the current
    // outcome there.
    videoLabel_ = qaButtons_[3]->children().back()->GetComponent<engine::Text>();
    videoLabel_->text.reserve(32);
    statusText_ = &Line(s, root, "Status", 110, 40, 26, kDim);
    statusText_->SetText("QA tools: this build is for testing only");
}

void DebugView::TakeQaPress(engine::Input& input, engine::Vec2 point) {
    if (!qaButtons_[0]) return;
    for (std::size_t i = 0; i < qaButtons_.size(); ++i) {
        if (!overlay::Covers(*qaButtons_[i], point)) continue;
        input.ConsumePointer();
        std::string_view said;
        switch (i) {
            case 0: said = QaAddCoins(*game_); break;
            case 1: said = QaNextDay(sources_.clock); break;
            case 2: said = QaFailRun(*game_); break;
            default: said = QaNextVideoOutcome(sources_.video); break;
        }
        scene().Record("qa", said);
        statusText_->SetText(said);
        nextRefresh_ = shownSeconds_;  // show the effect at once
        return;
    }
}

#endif  // BRELLOW_QA_TOOLS

}  // namespace debug
