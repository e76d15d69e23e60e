/*
 * Feeds window events to a desktop session by hand, with no real window, and checks what reaches
 * the scene: pointer, keys, pause and the request to close. An event goes through the session into
 * the scene's input at once, but a button reacts only in the next frame, when the UI pointer
 * follows that input before the scene runs. The fixture's button logs its callbacks, so the tests
 * compare their order as well as their number. The store does nothing but count flushes, which
 * shows how often a pause saved.
 */
#include "platform/desktop/DesktopSession.h"

#include "engine/Engine.h"
#include "render/UiPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WindowEvent;
using Type = WindowEvent::Type;

/// Counts flushes; keeps nothing else.
class FlushCountingStore final : public engine::PreferenceStore {
public:
    // The getters hand back the caller's default, so the scene always sees a store in which
    // nothing was ever saved.
    int GetInt(std::string_view, int d) const override { return d; }
    float GetFloat(std::string_view, float d) const override { return d; }
    std::string GetString(std::string_view, std::string_view d) const override { return std::string(d); }
    void SetInt(std::string_view, int) override {}
    void SetFloat(std::string_view, float) override {}
    void SetString(std::string_view, std::string_view) override {}
    bool HasKey(std::string_view) const override { return false; }
    std::vector<engine::PreferenceEntry> Entries() const override { return {}; }
    void DeleteKey(std::string_view) override {}
    void BeginBatch() override {}
    void EndBatch() override {}
    void Flush() override { ++flushes; }
    int flushes = 0;
};

// The point is in window pixels, as a window reports it; turning it into canvas units is the
// session's task.
WindowEvent Pointer(Type type, float x, float y) {
    WindowEvent e;
    e.type = type;
    e.point = {x, y};
    return e;
}

// For events that carry a yes or no: `flag` tells whether the window gained focus, or whether it
// was iconified.
WindowEvent Flag(Type type, bool flag) {
    WindowEvent e;
    e.type = type;
    e.flag = flag;
    return e;
}

struct SessionFixture : ::testing::Test {
    SessionFixture() : scene(Services()), session(scene) {
        // A 540 x 960 window shows the canvas at half size: window (270, 480) is canvas (540, 960).
        session.SetWindowSize(540, 960);
        engine::GameObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<engine::Canvas>();
        engine::GameObject& object = scene.CreateObject("Play", &canvasObject);
        auto& rect = object.AddComponent<engine::RectTransform>();
        // In canvas units: at half size the button is 200 by 100 pixels in the window.
        rect.sizeDelta = {400, 200};
        object.AddComponent<engine::Image>();
        button = &object.AddComponent<engine::Button>();
        button->onClick = [this] { log.push_back("click"); };
        button->onPointerDown = [this] { log.push_back("down"); };
        button->onPointerUp = [this] { log.push_back("up"); };
    }
    // This runs while the scene is being constructed, so it may touch only members declared before
    // the scene, which `store` is.
    engine::Services Services() {
        engine::Services s;
        s.store = &store;
        return s;
    }
    void Send(const WindowEvent& e) { session.Handle(e); }
    /// The frame in which the events sent since the last one take effect:
    /// as the game host runs it, the pointer's edges press the buttons under them first.
    void Frame() {
        // The order matters: Follow turns the input's press or release into button callbacks, and
        // it has to read them before RunFrame moves the input on to the next frame.
        pointer.Follow(scene.input());
        scene.RunFrame(1.0 / 60);
    }

    // Members are built in this order: the store before the scene that is given its address, and
    // the scene before the session and the pointer that use it. They are destroyed in reverse, so
    // neither goes while something still needs it.
    FlushCountingStore store;
    engine::Scene scene;
    platform::DesktopSession session;
    render::UiPointer pointer{scene};
    engine::Button* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(SessionFixture, APressAndReleaseOverAButtonClicksItAndIsARawPressToo) {
    Send(Pointer(Type::PointerDown, 270, 480));
    // No frame has run yet: the raw press is visible as soon as the event is handled, while the
    // button waits for Frame().
    EXPECT_TRUE(scene.input().GetPointerDown());
    const engine::Vec2 p = scene.input().pointerPosition();
    EXPECT_NEAR(p.x, 540, 1e-3);
    EXPECT_NEAR(p.y, 960, 1e-3);
    Frame();
    EXPECT_TRUE(button->pressed);
    // The release is 10 pixels off the press each way, 20 canvas units, which is still on the
    // button, so a finger that slips a little clicks all the same.
    Send(Pointer(Type::PointerUp, 280, 470));
    Frame();
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(SessionFixture, ReleasingAwayFromTheButtonDoesNotClick) {
    Send(Pointer(Type::PointerDown, 270, 480));
    Frame();
    Send(Pointer(Type::PointerMove, 20, 20));
    Send(Pointer(Type::PointerUp, 20, 20));
    Frame();
    // The button still gets its "up", so it can't stay stuck as pressed; only the click depends on
    // where the release happens.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(button->pressed);
}

TEST_F(SessionFixture, PressesOutsideAnyButtonOrWhileTheUiIsLockedClickNothing) {
    Send(Pointer(Type::PointerDown, 20, 20));
    // Press and release arrive within a single frame here, a tap shorter than a frame.
    Send(Pointer(Type::PointerUp, 20, 20));
    Frame();
    engine::GameObject& eventSystem = scene.CreateObject("EventSystem");
    scene.SetEventSystem(&eventSystem);
    // An inactive event system is what locks the UI: the button under the pointer then gets no
    // callback at all, not even "down".
    eventSystem.SetActive(false);
    Send(Pointer(Type::PointerDown, 270, 480));
    EXPECT_TRUE(scene.input().GetPointerDown());  // the raw press still counts
    Frame();
    Send(Pointer(Type::PointerUp, 270, 480));
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(SessionFixture, AButtonHiddenBetweenPressAndReleaseIsReleasedButNotClicked) {
    Send(Pointer(Type::PointerDown, 270, 480));
    Frame();
    // The pointer is still held at this moment, so the release must reach a button that is no
    // longer active.
    button->gameObject().SetActive(false);
    Send(Pointer(Type::PointerUp, 270, 480));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(button->pressed);
}

TEST_F(SessionFixture, MinimisingOrLosingFocusPausesAndComingBackResumes) {
    // The scene runs only while the window is both focused and not iconified. Steps 3 to 5 show
    // why both are tracked: iconified and then unfocused, it stays paused when restored, and
    // resumes only once focus returns.
    struct Step {
        WindowEvent event;
        bool paused;
    } steps[] = {
        {Flag(Type::Focused, false), true},
        {Flag(Type::Focused, true), false},
        {Flag(Type::Iconified, true), true},
        {Flag(Type::Focused, false), true},   // still away
        {Flag(Type::Iconified, false), true}, // restored but not focused yet
        {Flag(Type::Focused, true), false},
        {Flag(Type::Focused, true), false},   // a repeat changes nothing
    };
    int step = 0;
    for (const Step& s : steps) {
        Send(s.event);
        EXPECT_EQ(scene.paused(), s.paused) << "step " << step++;
    }
    // The seven steps hold just two changes from running to paused, the first and the third.
    // Further events while it is already paused must not save again.
    EXPECT_EQ(store.flushes, 2);  // saved at each pause
}

TEST_F(SessionFixture, KeysReachInputAndLosingFocusReleasesThem) {
    WindowEvent key;
    key.type = Type::KeyDown;
    key.key = engine::Key::Escape;
    Send(key);
    EXPECT_TRUE(scene.input().GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(scene.input().GetKey(engine::Key::Escape));
    // The system may never report the release of a key let go while another window has the focus,
    // so without this the key would stay held.
    Send(Flag(Type::Focused, false));
    EXPECT_FALSE(scene.input().GetKey(engine::Key::Escape));
}

TEST_F(SessionFixture, ResizingRemapsThePointerAndClosingAsksToQuit) {
    WindowEvent resize;
    resize.type = Type::Resized;
    resize.width = 960;
    resize.height = 540;
    Send(resize);
    // Landscape: the canvas is 304 wide in the middle; its centre is still the window's.
    Send(Pointer(Type::PointerDown, 480, 270));
    // With the mapping from before the resize, window x 480 would be canvas x 960, far off the
    // button around 540, and nothing would be logged. The scale is now 540 / 1920, which makes the
    // canvas 1080 * 0.28125, about 304 pixels wide.
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    EXPECT_FALSE(session.closeRequested());
    WindowEvent close;
    close.type = Type::Close;
    // Closing only sets a flag on the session, which its owner has to ask for.
    Send(close);
    EXPECT_TRUE(session.closeRequested());
}

}  // namespace
