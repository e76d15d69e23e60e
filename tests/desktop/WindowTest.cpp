/*
 * Opens a real window on a virtual display, draws a small scene into it and reads the pixels back
 * to check the context, the saved images and the layout at several sizes. The display is shared by
 * the whole suite, while the window, renderer and scene are new for each test. At and Save work on
 * the pixels of the last DrawToWindow, so a draw has to come before them.
 */
#include "support/VirtualDisplay.h"

#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/DesktopWindow.h"
#include "render/Offscreen.h"
#include "render/Renderer.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

struct Rgb {
    int r, g, b;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    // A start that fails leaves its reason in setupError_, which SetUp prints when it finds no
    // display, so each test fails with the cause.
    static void SetUpTestSuite() { display_ = testing_support::VirtualDisplay::Start(setupError_); }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(display_) << setupError_;
        platform::WindowError kind{};
        std::string error;
        window_ = platform::DesktopWindow::Open({}, kind, error);
        ASSERT_TRUE(window_) << error;
        render::RendererOptions options;
        renderer_ = render::Renderer::Create(options, error);
        ASSERT_TRUE(renderer_) << error;
        // A red canvas-filling panel shows where the canvas is.
        engine::GameObject& canvas = scene_.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& panel = scene_.CreateObject("Panel", &canvas);
        auto& rect = panel.AddComponent<engine::RectTransform>();
        // Anchors on opposite corners stretch the panel with its parent, and a zero sizeDelta
        // leaves it neither larger nor smaller than the canvas at any window size.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        panel.AddComponent<engine::Image>().color = {1, 0, 0, 1};
    }
    void TearDown() override {
        // The renderer goes first, while the window that holds its GL context still exists. Both
        // resets do nothing on null, which matters because TearDown also runs after a failed
        // ASSERT in SetUp.
        renderer_.reset();
        window_.reset();
    }

    /// Resizes and waits (up to two seconds) until the window system has done it.
    void Resize(int width, int height) {
        window_->SetSize(width, height);
        for (int i = 0; i < 200; ++i) {
            // The new size arrives through the window system's events, so without polling the
            // reported framebuffer size might never change.
            window_->PollEvents();
            int w = 0, h = 0;
            window_->FramebufferSize(w, h);
            if (w == width && h == height) {
                // The window surface takes its new size when a frame is shown.
                DrawToWindow();
                window_->SwapBuffers();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the window did not become " << width << "x" << height;
    }

    // Draws into the window's own framebuffer, 0, and reads it back before any swap, since a swap
    // may leave the back buffer undefined. The size and pixels_ are refreshed together, so that At
    // computes its offsets with the width the pixels were read at.
    void DrawToWindow() {
        window_->FramebufferSize(width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_->SetTargetSize(width_, height_);
        renderer_->Draw(scene_, 0);
        render::ReadPixels(width_, height_, pixels_);
    }

    [[nodiscard]] Rgb At(int x, int y) const {  // window pixels, origin top left
        // Four bytes a pixel, row after row: in a 540 wide window, (270, 480) starts at byte (480
        // * 540 + 270) * 4 = 1037880. There is no bounds check, so x and y must lie inside the
        // last drawn size.
        const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    void Save(const std::string& name) {
        std::filesystem::create_directories(BRELLOW_TEST_OUTPUT);
        std::string error;
        ASSERT_TRUE(render::SaveImage(std::string(BRELLOW_TEST_OUTPUT) + "/" + name, pixels_.data(), width_, height_, error))
            << error;
    }

    static inline std::unique_ptr<testing_support::VirtualDisplay> display_;
    static inline std::string setupError_;
    std::unique_ptr<platform::DesktopWindow> window_;
    std::unique_ptr<render::Renderer> renderer_;
    engine::Scene scene_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

TEST_F(DesktopWindowTest, OpensAPortraitWindowWithAnOpenGlEs3Context) {
    int w = 0, h = 0;
    window_->WindowSize(w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_NE(window_->description().find("OpenGL ES 3"), std::string::npos) << window_->description();
    DrawToWindow();
    const Rgb centre = At(270, 480);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_TRUE(window_->SwapBuffers());
}

TEST_F(DesktopWindowTest, SavesScreenshotsAsPngOrJpegByName) {
    DrawToWindow();
    struct Case {
        const char* name;
        std::string magic;
    } cases[] = {
        {"window.png", "\x89PNG"},
        {"window.jpg", "\xFF\xD8\xFF"},
        {"window.JPEG", "\xFF\xD8\xFF"},
    };
    for (const Case& c : cases) {
        Save(c.name);
        std::ifstream in(std::string(BRELLOW_TEST_OUTPUT) + "/" + c.name, std::ios::binary);
        // The buffer starts as zero bytes, so a missing or too short file compares unequal to the
        // expected first bytes.
        std::string head(c.magic.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, c.magic) << c.name;
    }
    std::string error;
    EXPECT_FALSE(render::SaveImage("/nonexistent/dir/shot.png", pixels_.data(), width_, height_, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(DesktopWindowTest, ResizingFillsTheWindowKeepsCornerElementsInTheCornersAndThePointerMapped) {
    // A green square pinned to the canvas's top-left corner.
    engine::GameObject& marker = scene_.CreateObject("Corner", scene_.objects().front().get());
    auto& rect = marker.AddComponent<engine::RectTransform>();
    // With the pivot on the same corner as the anchors, the square extends right and down from it
    // and stays wholly on the canvas.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.sizeDelta = {200, 200};
    marker.AddComponent<engine::Image>().color = {0, 1, 0, 1};
    struct Case {
        int width, height;
        const char* screenshot;
    } cases[] = {{960, 540, "resize-landscape.png"}, {12, 20, "resize-tiny.png"}, {540, 1400, "resize-tall.png"},
                 {768, 1024, "resize-tablet.png"}};
    platform::DesktopSession session(scene_);
    // The cases share one window, scene and session, so each size is reached from the one before
    // it, and the layout must follow without being rebuilt.
    for (const Case& c : cases) {
        Resize(c.width, c.height);
        // The session is built from the scene alone and does not know this window, so it has to be
        // told the size before ToCanvas can map a point.
        session.SetWindowSize(c.width, c.height);
        DrawToWindow();
        Save(c.screenshot);
        const render::Viewport v = renderer_->viewport();
        EXPECT_EQ(v.width, c.width) << c.screenshot;
        EXPECT_EQ(v.height, c.height) << c.screenshot;
        // No bars: the canvas-filling panel reaches every corner of the window.
        for (const auto& [x, y] : {std::pair{c.width / 2, c.height / 2}, std::pair{c.width - 1, 0},
                                   std::pair{0, c.height - 1}, std::pair{c.width - 1, c.height - 1}}) {
            // The top left is missing from these points because the green square covers the red
            // there. The far edges use width - 1 and height - 1, the last valid pixels: (11, 19)
            // in the 12 x 20 window.
            EXPECT_GT(At(x, y).r, 200) << c.screenshot << " at " << x << "," << y;
        }
        // In the 12 x 20 window the square shrinks to about two pixels and may not cover (2, 2),
        // so that size skips the check.
        if (c.width >= 100) {
            EXPECT_GT(At(2, 2).g, 200) << c.screenshot << ": the corner element is in the corner";
        }
        const engine::Vec2 centre = session.ToCanvas({c.width / 2.0f, c.height / 2.0f});
        // The tolerance is one window pixel in canvas units: at a scale of 0.5, the mapped centre
        // may be off by 2.
        EXPECT_NEAR(centre.x, v.canvas.x / 2, 1 / v.scale) << c.screenshot;
        EXPECT_NEAR(centre.y, v.canvas.y / 2, 1 / v.scale) << c.screenshot;
        EXPECT_EQ(scene_.canvasSize(), v.canvas) << c.screenshot << ": the scene lays out what the window shows";
    }
}

}  // namespace
