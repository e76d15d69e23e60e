// A hidden window on a private X server gives the GL context; each test
// draws into an offscreen 540 x 960 target and reads the pixels back.
#pragma once

#include "ShippedEffects.h"
#include "support/VirtualDisplay.h"

#include "platform/desktop/DesktopWindow.h"
#include "render/Offscreen.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace render_test {

// Channels are kept as int so that subtracting two of them can go below zero; alpha is dropped.
struct Pixel {
    int r = 0, g = 0, b = 0;
    friend bool operator==(Pixel, Pixel) = default;
};

// Sums the differences of the three channels, from 0 for equal colours to 765 for black against
// white: {77, 77, 153} and {80, 75, 153} are 5 apart.
inline int Distance(Pixel p, Pixel q) { return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b); }

class GlFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 540, kHeight = 960;

    // Runs once before the suite's first test. The display has to start before the window can open
    // on it; if it fails, window_ stays null and SetUp reports setupError_.
    static void SetUpTestSuite() {
        display_ = testing_support::VirtualDisplay::Start(setupError_);
        if (!display_) return;
        platform::WindowOptions options;
        options.visible = false;
        platform::WindowError kind{};
        window_ = platform::DesktopWindow::Open(options, kind, setupError_);
    }
    static void TearDownTestSuite() {
        // The window goes first, while its display still runs.
        window_.reset();
        display_.reset();
    }

protected:
    // Each test gets a new renderer and target, so no live particles carry over from the test
    // before.
    void SetUp() override {
        ASSERT_TRUE(window_) << setupError_;
        render::RendererOptions options;
        std::string error;
        renderer_ = render::Renderer::Create(options, error);
        ASSERT_TRUE(renderer_) << error;
        testing_support::LoadShippedEffects(renderer_->particles().effects());
        target_ = render::OffscreenTarget::Create(kWidth, kHeight, error);
        ASSERT_TRUE(target_) << error;
        renderer_->SetTargetSize(kWidth, kHeight);
    }

    /// Draws one frame and keeps its pixels.
    void Draw(const engine::Scene& scene, float deltaSeconds = 1.0f / 60.0f) {
        // ReadPixels is given no target, so the readback relies on this binding as much as the
        // drawing does.
        target_->Bind();
        renderer_->Draw(scene, deltaSeconds);
        render::ReadPixels(kWidth, kHeight, pixels_);
    }

    /// The pixel at a reference-canvas point (origin bottom left).
    [[nodiscard]] Pixel AtCanvas(float x, float y) const {
        // The canvas maps to half its size and rows are stored top first: (540, 960) becomes
        // column 270, row 959 - 480 = 479. The clamp keeps x = 1080 in the last column.
        const int px = std::clamp(static_cast<int>(x * kWidth / 1080.0f), 0, kWidth - 1);
        const int py = std::clamp(kHeight - 1 - static_cast<int>(y * kHeight / 1920.0f), 0, kHeight - 1);
        const std::size_t i = (static_cast<std::size_t>(py) * kWidth + px) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

    /// Pixels inside a canvas rectangle that satisfy `test`.
    template <typename Test>
    [[nodiscard]] int Count(float x0, float y0, float x1, float y1, Test test) const {
        int n = 0;
        // Two canvas units are one target pixel, so a 1000 x 200 rectangle gives 500 x 100
        // samples.
        for (float y = y0; y < y1; y += 2) {
            for (float x = x0; x < x1; x += 2) n += test(AtCanvas(x, y)) ? 1 : 0;
        }
        return n;
    }

    void SaveScreenshot(const std::string& name) const {
        std::filesystem::create_directories(BRELLOW_TEST_OUTPUT);
        std::string error;
        EXPECT_TRUE(render::SaveImage(std::string(BRELLOW_TEST_OUTPUT) + "/" + name, pixels_.data(), kWidth, kHeight,
                                      error))
            << error;
    }

    static inline std::unique_ptr<testing_support::VirtualDisplay> display_;
    static inline std::unique_ptr<platform::DesktopWindow> window_;
    static inline std::string setupError_;
    // Members are destroyed last to first: the target goes before its renderer, and both before
    // the suite closes the window.
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::OffscreenTarget> target_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace render_test
