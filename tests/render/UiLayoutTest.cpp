/*
 * Checks how UI scenes become drawn elements, which element a press reaches, and how the canvas
 * fits a window. The layout tests build a small scene, call Build and then read the element list
 * or ask HitTest for a point. The layout must be built again after a scene change before its
 * answers are read. Coordinates are canvas pixels with the origin at the bottom left; the
 * reference canvas is 1080 x 1920, so its centre is (540, 960). The last tests cover the window
 * fit and the mapping of window points onto that canvas.
 */
#include "render/CanvasFit.h"
#include "render/UiLayout.h"

#include "UiBuilders.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using render_test::AddCanvas;
using render_test::AddElement;
using render_test::AddImage;
using render_test::Placement;

struct RectCase {
    const char* what;
    Placement placement;
    render::UiRect expected;  // in canvas pixels (the parent is the whole canvas)
};

// Each case is a test of its own, so one wrong rectangle does not hide the others.
class UiLayoutRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(UiLayoutRects, PlacesTheElementInItsParent) {
    engine::Scene scene;
    engine::GameObject& canvas = AddCanvas(scene, "Canvas");
    AddImage(AddElement(scene, canvas, "E", GetParam().placement), {1, 1, 1, 1});
    render::UiLayout layout;
    layout.Build(scene);
    ASSERT_EQ(layout.elements().size(), 1u);
    const render::UiElement& e = layout.elements()[0];
    // An element's rect is in its own space and toCanvas carries it to the canvas. With no
    // rotation, two opposite corners settle the whole rectangle.
    const Vec2 lo = e.toCanvas.Apply({e.rect.xMin, e.rect.yMin});
    const Vec2 hi = e.toCanvas.Apply({e.rect.xMax, e.rect.yMax});
    EXPECT_NEAR(lo.x, GetParam().expected.xMin, 1e-3);
    EXPECT_NEAR(lo.y, GetParam().expected.yMin, 1e-3);
    EXPECT_NEAR(hi.x, GetParam().expected.xMax, 1e-3);
    EXPECT_NEAR(hi.y, GetParam().expected.yMax, 1e-3);
}

// Each expected rectangle is the anchor point plus the position, with the size spread around the
// pivot. For the top left case the anchor is (0, 1920) and the moved pivot (20, 1890); a pivot of
// (0, 1) puts all 300 x 120 to the right and below, giving 20..320 x 1770..1890. When stretched
// with margins, the size is 1080 - 40 by 1920 - 100, centred, which leaves 20 pixels at the sides
// and 50 above and below.
INSTANTIATE_TEST_SUITE_P(
    Anchors, UiLayoutRects,
    ::testing::Values(
        RectCase{"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {440, 910, 640, 1010}},
        RectCase{"centred, moved", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}}, {540, 860, 740, 960}},
        RectCase{"top left corner, pivot top left",
                 {{0, 1}, {0, 1}, {20, -30}, {300, 120}, {0, 1}}, {20, 1770, 320, 1890}},
        RectCase{"bottom right, pivot bottom right",
                 {{1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1, 0}}, {970, 10, 1070, 60}},
        RectCase{"stretched full screen", {{0, 0}, {1, 1}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
        RectCase{"stretched with margins", {{0, 0}, {1, 1}, {0, 0}, {-40, -100}}, {20, 50, 1060, 1870}},
        RectCase{"top strip", {{0, 1}, {1, 1}, {0, 0}, {0, 200}, {0.5f, 1}}, {0, 1720, 1080, 1920}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores: "centred, moved" becomes
        // centred__moved. The cast matters because isalnum is undefined for negative char values.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(UiLayout, AScreensOwnTweenMovesAndScalesItsWholeCanvas) {
    engine::Scene scene;
    engine::GameObject& canvas = AddCanvas(scene, "Screen");
    AddImage(AddElement(scene, canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100}}), {1, 1, 1, 1});
    // Halved about the screen's centre, then moved down by 300 reference pixels.
    canvas.transform().localScale = {0.5f, 0.5f, 1};
    canvas.transform().localPosition = {0, -300, 0};
    render::UiLayout layout;
    layout.Build(scene);
    ASSERT_EQ(layout.elements().size(), 1u);
    const render::UiElement& e = layout.elements()[0];
    const Vec2 lo = e.toCanvas.Apply({e.rect.xMin, e.rect.yMin});
    const Vec2 hi = e.toCanvas.Apply({e.rect.xMax, e.rect.yMax});
    // Unscaled the panel spans 540..740 x 910..1010. Its left edge lies on the centre line, so
    // halving leaves it at 540 and brings the right edge to 640.
    EXPECT_NEAR(lo.x, 540 + 0.5f * 0, 1e-3);
    EXPECT_NEAR(hi.x, 540 + 0.5f * 200, 1e-3);
    EXPECT_NEAR(lo.y, 960 - 25 - 300, 1e-3);
    EXPECT_NEAR(hi.y, 960 + 25 - 300, 1e-3);
    // Presses follow the picture.
    EXPECT_EQ(layout.HitTest({590, 660}).target, e.object);
    // This point was inside the panel before the canvas was scaled and moved, so a hit here would
    // mean that presses ignore the canvas transform.
    EXPECT_EQ(layout.HitTest({690, 960}).target, nullptr);
}

TEST(UiLayout, ChildrenAreLaidOutInTheirParentAndScaledAboutItsPivot) {
    engine::Scene scene;
    engine::GameObject& canvas = AddCanvas(scene, "Canvas");
    engine::GameObject& panel = AddElement(scene, canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    panel.transform().localScale = {0.5f, 0.5f, 1};
    AddImage(AddElement(scene, panel, "Corner", {{1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1}}), {1, 1, 1, 1});
    render::UiLayout layout;
    layout.Build(scene);
    // The panel has no image of its own, so the corner is the only element although the panel
    // still shapes it.
    ASSERT_EQ(layout.elements().size(), 1u);
    const render::UiElement& e = layout.elements()[0];
    // Unscaled the corner square spans 640..740 x 1060..1160; halved about the
    // panel's centre (540, 960) it spans 590..640 x 1010..1060.
    const Vec2 hi = e.toCanvas.Apply({e.rect.xMax, e.rect.yMax});
    const Vec2 lo = e.toCanvas.Apply({e.rect.xMin, e.rect.yMin});
    EXPECT_NEAR(hi.x, 640, 1e-3);
    EXPECT_NEAR(hi.y, 1060, 1e-3);
    EXPECT_NEAR(lo.x, 590, 1e-3);
    EXPECT_NEAR(lo.y, 1010, 1e-3);
}

TEST(UiLayout, AnElementMovedInTheWorldIsDrawnAndHitWhereItMovedTo) {
    engine::Scene scene;
    engine::GameObject& canvas = AddCanvas(scene, "Canvas");
    engine::GameObject& panel = AddElement(scene, canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    engine::GameObject& notice = AddElement(scene, panel, "Notice", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    AddImage(notice, {1, 1, 1, 1});
    // A floating notice drifts up-right in world units: 100 reference pixels each.
    notice.transform().SetPosition({0.5f, 1.0f, 0});
    struct Case {
        float panelScale;
        Vec2 centre;
    };
    // The position is set once, while the panel is at full size: (0.5, 1.0) units is 50 right and
    // 100 up, so (590, 1060). Halving the panel afterwards halves that offset as well, to 25 and
    // 50, so (565, 1010).
    for (const Case c : {Case{1.0f, {590, 1060}}, Case{0.5f, {565, 1010}}}) {
        panel.transform().localScale = {c.panelScale, c.panelScale, 1};
        render::UiLayout layout;
        layout.Build(scene);
        ASSERT_EQ(layout.elements().size(), 1u);
        const render::UiElement& e = layout.elements()[0];
        const Vec2 centre = e.toCanvas.Apply({(e.rect.xMin + e.rect.xMax) / 2, (e.rect.yMin + e.rect.yMax) / 2});
        EXPECT_NEAR(centre.x, c.centre.x, 1e-3) << "panel scale " << c.panelScale;
        EXPECT_NEAR(centre.y, c.centre.y, 1e-3) << "panel scale " << c.panelScale;
        EXPECT_EQ(layout.HitTest(c.centre).target, &notice);
        // The panel has no image, so once the notice has left the centre nothing there can take
        // the press.
        EXPECT_EQ(layout.HitTest({540, 960}).target, nullptr) << "still hit at its old place";
    }
}

// Top is created before Bottom, so creation order alone would list T first; the sorting orders 5
// and -1 turn that round. UnderHidden is active itself and drops out through its inactive parent,
// while DisabledImage is an active object whose image is switched off.
TEST(UiLayout, DrawsOnlyEnabledCanvasesAndActiveElementsInSortingOrder) {
    engine::Scene scene;
    engine::GameObject& top = AddCanvas(scene, "Top", 5);
    engine::GameObject& bottom = AddCanvas(scene, "Bottom", -1);
    engine::GameObject& off = AddCanvas(scene, "Off", 0);
    off.GetComponent<engine::Canvas>()->SetEnabled(false);
    AddImage(AddElement(scene, top, "T", {}), {1, 1, 1, 1});
    AddImage(AddElement(scene, bottom, "B", {}), {1, 1, 1, 1});
    AddImage(AddElement(scene, off, "O", {}), {1, 1, 1, 1});
    engine::GameObject& hidden = AddElement(scene, bottom, "Hidden", {});
    AddImage(AddElement(scene, hidden, "UnderHidden", {}), {1, 1, 1, 1});
    hidden.SetActive(false);
    AddElement(scene, bottom, "DisabledImage", {}).AddComponent<engine::Image>().SetEnabled(false);

    render::UiLayout layout;
    layout.Build(scene);
    ASSERT_EQ(layout.elements().size(), 2u);
    EXPECT_EQ(layout.elements()[0].object->name(), "B");
    EXPECT_EQ(layout.elements()[1].object->name(), "T");
}

// Two overlapping buttons: Low spans 340..740 x 760..1160 and High, added later, 440..840 over the
// same height. Members are initialised in declaration order, so the scene must stay before the
// canvas, and the canvas before the two elements made in it. The layout starts empty; each test
// builds it after its own changes.
struct HitFixture : ::testing::Test {
    HitFixture()
        : canvas(AddCanvas(scene, "Canvas")),
          low(AddElement(scene, canvas, "Low", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}})),
          high(AddElement(scene, canvas, "High", {{0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400}})) {
        AddImage(low, {1, 0, 0, 1});
        AddImage(high, {0, 0, 1, 1});
        lowButton = &low.AddComponent<engine::Button>();
        highButton = &high.AddComponent<engine::Button>();
    }
    engine::Scene scene;
    engine::GameObject& canvas;
    engine::GameObject& low;
    engine::GameObject& high;
    engine::Button* lowButton = nullptr;
    engine::Button* highButton = nullptr;
    render::UiLayout layout;
};

TEST_F(HitFixture, PicksTheTopmostButtonUnderThePoint) {
    layout.Build(scene);
    struct Case {
        Vec2 point;
        engine::Button* expected;
    } cases[] = {
        {{400, 960}, lowButton},   // only the low one
        {{600, 960}, highButton},  // both: the later sibling is on top
        {{830, 960}, highButton},  // only the high one
        {{100, 100}, nullptr},     // nothing
    };
    for (const Case& c : cases) {
        // Low alone covers x = 400, as High starts at 440; both cover 600; at 830 Low has already
        // ended at 740.
        EXPECT_EQ(layout.HitTest(c.point).button, c.expected) << c.point.x << "," << c.point.y;
    }
}

TEST_F(HitFixture, APanelOverAButtonBlocksItAndALabelInsideAButtonPassesToIt) {
    engine::GameObject& label = AddElement(scene, low, "Label", {{0, 0}, {1, 1}, {0, 0}, {0, 0}});
    AddImage(label, {1, 1, 1, 0.2f});
    // Covers the left half of the canvas, x 0..540, as the last sibling. It is fully clear and
    // still blocks: what counts is being a raycast target, not being visible.
    AddImage(AddElement(scene, canvas, "Blocker", {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}}), {0, 0, 0, 0});
    layout.Build(scene);
    const render::UiHit blocked = layout.HitTest({400, 960});
    EXPECT_FALSE(blocked.pressable());
    EXPECT_EQ(blocked.target->name(), "Blocker");
    // x = 830 lies beyond the blocker's edge at 540, so High is still reached.
    EXPECT_EQ(layout.HitTest({830, 960}).button, highButton);

    // A picture that is no raycast target (a clear fade) lets presses through.
    canvas.Find("Blocker")->GetComponent<engine::Image>()->raycastTarget = false;
    layout.Build(scene);
    EXPECT_EQ(layout.HitTest({400, 960}).button, lowButton);

    canvas.Find("Blocker")->SetActive(false);
    layout.Build(scene);
    // The label fills Low and lies on top of it, so it is the target; having no button itself, it
    // hands the press to the one on its parent.
    const render::UiHit viaLabel = layout.HitTest({400, 960});
    EXPECT_EQ(viaLabel.target->name(), "Label");
    EXPECT_EQ(viaLabel.button, lowButton);
}

TEST_F(HitFixture, FollowsRotationAndIgnoresElementsScaledToNothing) {
    // Turned a quarter about its centre, the 400 x 40 bar stands upright.
    engine::GameObject& bar = AddElement(scene, canvas, "Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 500}, {400, 40}});
    AddImage(bar, {1, 1, 1, 1});
    auto* barButton = &bar.AddComponent<engine::Button>();
    bar.transform().localRotation = engine::Quat::Euler({0, 0, 90});
    // Scaled to nothing, High has no area left and must not hide Low where the two used to
    // overlap.
    high.transform().localScale = {0, 0, 1};
    layout.Build(scene);
    EXPECT_EQ(layout.HitTest({540, 1460 + 150}).button, barButton);
    // The upright bar spans 520..560 x 1260..1660. This point lies 150 to the right of its centre,
    // inside the bar only if the rotation were ignored; the point 150 above the centre is the
    // reverse.
    EXPECT_EQ(layout.HitTest({540 + 150, 1460}).button, nullptr);
    EXPECT_EQ(layout.HitTest({600, 960}).button, lowButton);
}

TEST_F(HitFixture, PressedButtonsShrinkAndDarkenAndDisabledOnesFade) {
    highButton->pressed = true;
    lowButton->interactable = false;
    layout.Build(scene);
    // Elements come in drawing order, so the sibling added first, Low, is at index 0.
    const render::UiElement& lowElement = layout.elements()[0];
    const render::UiElement& highElement = layout.elements()[1];
    EXPECT_LT(highElement.tint.r, 1.0f);
    EXPECT_EQ(highElement.tint.a, 1.0f);
    EXPECT_LT(lowElement.tint.a, 1.0f);
    // Measured after toCanvas, so the result is the width as drawn. The y of 0 cancels out because
    // both points share it and the button is not rotated.
    const float width = highElement.toCanvas.Apply({highElement.rect.xMax, 0}).x -
                        highElement.toCanvas.Apply({highElement.rect.xMin, 0}).x;
    EXPECT_NEAR(width, 400 * render::UiLayout::kPressedScale, 1e-3);
}

struct FitCase {
    int width, height;
    Vec2 canvas;  ///< the canvas shown over the whole window
};

class CanvasFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(CanvasFit, TheWholeWindowShowsACanvasOfItsShape) {
    const FitCase& c = GetParam();
    const render::Viewport v = render::FitCanvas(c.width, c.height);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    // The comparison counts as 0 or 1, so a window with either side at zero or below must give an
    // empty viewport: 0 x 960 expects 0 x 0, not a height of 960.
    EXPECT_EQ(v.width, std::max(c.width, 0) * (c.height > 0));
    EXPECT_EQ(v.height, std::max(c.height, 0) * (c.width > 0));
    EXPECT_NEAR(v.canvas.x, c.canvas.x, 0.5f);
    EXPECT_NEAR(v.canvas.y, c.canvas.y, 0.5f);
    // The reference canvas always fits inside: 1080 wide and 1920 tall at least.
    EXPECT_GE(v.canvas.x, render::kCanvasWidth - 0.01f);
    EXPECT_GE(v.canvas.y, render::kCanvasHeight - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasFit,
                         ::testing::Values(FitCase{540, 960, {1080, 1920}},    // 9:16 exact
                                           FitCase{1080, 1920, {1080, 1920}},
                                           FitCase{390, 844, {1080, 2337.2f}},  // a 9:19.5 phone: taller
                                           FitCase{768, 1024, {1440, 1920}},    // 3:4 tablet: wider
                                           FitCase{960, 540, {3413.3f, 1920}},  // 16:9 landscape
                                           FitCase{3, 3, {1920, 1920}},         // tiny
                                           FitCase{1, 1, {1920, 1920}},
                                           FitCase{0, 960, {1080, 1920}},       // minimised: nothing drawn
                                           FitCase{-5, -5, {1080, 1920}}));

TEST(CanvasFit, MapsWindowPointsOntoTheCanvasWithTheOriginBottomLeft) {
    const render::Viewport v = render::FitCanvas(960, 540);  // canvas 3413.3 x 1920
    struct Case {
        Vec2 window, canvas;
    } cases[] = {
        {{480, 270}, {1706.67f, 960}},  // centre to centre
        {{0, 540}, {0, 0}},             // bottom left
        {{960, 0}, {3413.33f, 1920}},   // top right
    };
    for (const Case& c : cases) {
        // Window y runs down from the top while canvas y runs up, so the window height is passed
        // for the flip: y = 540 becomes 0 and y = 0 becomes 1920.
        const Vec2 p = render::WindowToCanvas(v, c.window, 540);
        EXPECT_NEAR(p.x, c.canvas.x, 0.05f);
        EXPECT_NEAR(p.y, c.canvas.y, 0.05f);
    }
    // A window without area has no scale to divide by; the answer is then the centre of the
    // reference canvas, whatever the point.
    const Vec2 none = render::WindowToCanvas(render::FitCanvas(0, 0), {10, 10}, 0);
    EXPECT_EQ(none, (Vec2{540, 960}));
}

}  // namespace
