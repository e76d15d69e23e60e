/*
 * Draws small scenes through the real renderer and checks the pixels read back, along with the
 * renderer's own counts of draw calls, meshes and particles. A test fills the fixture's scene,
 * calls Draw, and then samples single canvas points or counts the pixels in a rectangle that match
 * a colour. The limits are loose where edges are smoothed or light and fog shade the colour. Two
 * tests drive a renderer directly instead, to watch its allocations or to replace it with one that
 * has no font.
 */
#include "GlFixture.h"
#include "UiBuilders.h"

#include "support/AllocationCounter.h"

#include "engine/Engine.h"

#include <fstream>
#include <set>

namespace {

using render_test::AddCanvas;
using render_test::AddElement;
using render_test::AddImage;
using render_test::Distance;
using render_test::Pixel;
using render_test::Placement;

class RenderPixels : public render_test::GlFixture {
protected:
    static void AddMesh(engine::GameObject& object, engine::MeshShape shape, engine::Vec3 size, engine::Color color) {
        object.AddComponent<engine::MeshRenderer>(std::vector<engine::MeshPart>{{shape, size, {}, color}});
    }

    /// A camera above the origin looking along +z, a little down.
    void AddCamera() {
        // Pitched 12 degrees down from 3 up and 8 back, the line of sight passes the origin at a
        // height of about 3 - 8 * 0.21 = 1.3, so things placed there land near the middle of the
        // frame.
        engine::GameObject& camera = scene.CreateObject("MainCamera");
        camera.transform().localPosition = {0, 3, -8};
        camera.transform().localRotation = engine::Quat::Euler({12, 0, 0});
    }

    engine::Scene scene;
};

TEST_F(RenderPixels, DrawsTheUiScenePanelFillAndText) {
    engine::GameObject& canvas = AddCanvas(scene, "Canvas");
    // Centred on (540, 960), the panel covers x 240 to 840 and y 760 to 1160; the samples below
    // depend on these edges.
    engine::Image& panel = AddImage(AddElement(scene, canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}}),
                                    {0.3f, 0.3f, 0.6f, 1});
    panel.cornerRadius = 60;
    engine::Image& bar = AddImage(AddElement(scene, canvas, "Bar", {{0.5f, 0.8f}, {0.5f, 0.8f}, {0, 0}, {800, 120}}),
                                  {0.1f, 0.8f, 0.2f, 1});
    // The bar is centred at y = 0.8 * 1920 = 1536 and runs from x = 140 to 940, so half a fill
    // ends at 540.
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    auto& label = AddElement(scene, canvas, "Label", {{0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {1000, 200}})
                      .AddComponent<engine::Text>();
    label.SetText("BRELLOW 42");
    label.fontSize = 120;
    label.color = {1, 0.85f, 0, 1};
    // The sprite set in a row along the bottom, each on a dark tile.
    const char* sprites[] = {"circle", "ring", "coin", "gauge", "needle", "star", "arrow"};
    for (int i = 0; i < 7; ++i) {
        // The last tile is centred at 80 + 153 * 6 = 998 and ends at 1063, just inside the 1080
        // wide canvas.
        const Placement at{{0, 0}, {0, 0}, {80.0f + 153 * i, 120}, {130, 130}};
        // The tile is added before its sprite so that it lies underneath. Its red is only about
        // 26, so it cannot pass the sprite count's limit of 150.
        AddImage(AddElement(scene, canvas, "Tile", at), {0.1f, 0.1f, 0.15f, 1}).cornerRadius = 16;
        AddImage(AddElement(scene, canvas, sprites[i], at), {1, 0.75f, 0.1f, 1}, sprites[i]);
    }
    Draw(scene);
    SaveScreenshot("ui-scene.png");
    for (int i = 0; i < 7; ++i) {
        // The window is 120 units square, or 3600 samples, and stays inside the 130 unit tile, so
        // a neighbour's sprite is not counted.
        const int drawn = Count(80.0f + 153 * i - 60, 60, 80.0f + 153 * i + 60, 180,
                                [](Pixel p) { return p.r > 150 && p.b < 100; });
        EXPECT_GT(drawn, 60) << sprites[i];
    }

    std::set<int> colours;
    // Looks at every 97th pixel. 97 shares no factor with the row width of 540, so the samples
    // wander over all columns instead of standing in a few.
    for (std::size_t i = 0; i < pixels_.size(); i += 4 * 97) {
        colours.insert(pixels_[i] << 16 | pixels_[i + 1] << 8 | pixels_[i + 2]);
    }
    EXPECT_GT(colours.size(), 20u) << "the frame is (nearly) blank";

    // 300 units to either side of the bar's middle: x = 240 is in the filled half, x = 840 in the
    // empty one.
    const Pixel filled = AtCanvas(540 - 300, 1536), empty = AtCanvas(540 + 300, 1536);
    // The bar's colour times 255: 0.1, 0.8 and 0.2 give about 26, 204 and 51.
    EXPECT_LT(Distance(filled, {26, 204, 51}), 12) << filled.r << "," << filled.g << "," << filled.b;
    EXPECT_GT(Distance(filled, empty), 150);

    const Pixel centre = AtCanvas(540, 960);
    EXPECT_LT(Distance(centre, {77, 77, 153}), 8) << centre.r << "," << centre.g << "," << centre.b;
    // Two units in from the panel's corner. The arc's centre is at (300, 820), some 82 units away,
    // which is beyond the radius of 60, so the background must show here.
    EXPECT_GT(Distance(AtCanvas(242, 762), centre), 60) << "the corner is not rounded";

    // The rectangle is the label's own: 1000 x 200 around (540, 384). Letters are told by high red
    // and green with little blue, the outline by all three channels being dark.
    const int glyphPixels = Count(40, 284, 1040, 484, [](Pixel p) { return p.r > 200 && p.g > 170 && p.b < 90; });
    const int outlinePixels = Count(40, 284, 1040, 484, [](Pixel p) { return p.r < 90 && p.g < 90 && p.b < 90; });
    EXPECT_GT(glyphPixels, 300);
    EXPECT_GT(outlinePixels, 40);
    // Panels, sprites and letters must all go out in one batch; a texture or state change between
    // them would raise this count.
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 1);
}

// One image setup and one point on it, with whether the image should cover that point.
struct SpriteCase {
    const char* sprite;
    engine::FillMethod method;
    float fill;
    float u, v;  // point of the 400 x 400 image, 0..1 from bottom left
    bool drawn;
};

class RenderSprites : public RenderPixels, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(RenderSprites, DrawsTheShapeAndItsFill) {
    const SpriteCase& c = GetParam();
    engine::GameObject& canvas = AddCanvas(scene, "Canvas");
    // Stretched over the whole canvas in black, so a point the sprite leaves open reads as 0 and
    // not as whatever lies behind the UI.
    AddImage(AddElement(scene, canvas, "Back", {{0, 0}, {1, 1}, {0, 0}, {0, 0}}), {0, 0, 0, 1});
    engine::Image& image = AddImage(AddElement(scene, canvas, "Sprite", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}}),
                                    {1, 1, 1, 1}, c.sprite);
    image.fillMethod = c.method;
    image.fillAmount = c.fill;
    Draw(scene);
    // The image's bottom left corner is at (540 - 200, 960 - 200) = (340, 760); u = 0.5, v = 0.96
    // is therefore canvas point (540, 1144).
    const Pixel p = AtCanvas(340 + 400 * c.u, 760 + 400 * c.v);
    // White on black, so 128 is the halfway mark and a smoothed edge falls to the nearer side.
    EXPECT_EQ(p.r > 128, c.drawn) << c.sprite << " at " << c.u << "," << c.v << ": " << p.r;
}

using FM = engine::FillMethod;
// Shapes are tested at points that should be covered and at points that should stay open, so
// neither a full square nor an empty image can pass for them. A quarter of the radial fill covers
// just the bottom left quarter, which is why (0.25, 0.25) is drawn while (0.75, 0.25) and (0.25,
// 0.75) are not. Tests are named by row number, so a row added in the middle renames those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RenderSprites,
    ::testing::Values(SpriteCase{"", FM::None, 1, 0.02f, 0.02f, true},  // a plain panel has square corners
                      SpriteCase{"circle", FM::None, 1, 0.5f, 0.5f, true},
                      SpriteCase{"circle", FM::None, 1, 0.05f, 0.05f, false},
                      SpriteCase{"ring", FM::None, 1, 0.5f, 0.5f, false},
                      SpriteCase{"ring", FM::None, 1, 0.5f, 0.96f, true},
                      SpriteCase{"coin", FM::None, 1, 0.5f, 0.5f, true},
                      SpriteCase{"coin", FM::None, 1, 0.03f, 0.97f, false},
                      SpriteCase{"gauge", FM::None, 1, 0.5f, 0.96f, true},
                      SpriteCase{"gauge", FM::None, 1, 0.5f, 0.03f, false},  // open at the bottom
                      SpriteCase{"needle", FM::None, 1, 0.5f, 0.1f, true},
                      SpriteCase{"needle", FM::None, 1, 0.1f, 0.9f, false},
                      SpriteCase{"star", FM::None, 1, 0.5f, 0.5f, true},
                      SpriteCase{"star", FM::None, 1, 0.5f, 0.9f, true},    // the top point
                      SpriteCase{"star", FM::None, 1, 0.05f, 0.95f, false},
                      SpriteCase{"arrow", FM::None, 1, 0.5f, 0.9f, true},
                      SpriteCase{"arrow", FM::None, 1, 0.1f, 0.2f, false},
                      SpriteCase{"", FM::Horizontal, 0.5f, 0.25f, 0.5f, true},
                      SpriteCase{"", FM::Horizontal, 0.5f, 0.75f, 0.5f, false},
                      SpriteCase{"", FM::Vertical, 0.5f, 0.5f, 0.25f, true},
                      SpriteCase{"", FM::Vertical, 0.5f, 0.5f, 0.75f, false},
                      SpriteCase{"", FM::Radial360, 0.25f, 0.25f, 0.25f, true},   // from the bottom, clockwise
                      SpriteCase{"", FM::Radial360, 0.25f, 0.75f, 0.25f, false},
                      SpriteCase{"", FM::Radial360, 0.25f, 0.25f, 0.75f, false},
                      SpriteCase{"", FM::Radial360, 0.0f, 0.25f, 0.25f, false},
                      SpriteCase{"", FM::None, 0.0f, 0.5f, 0.5f, true}),  // fill counts only with a fill method
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(RenderPixels, APressedButtonIsDarkerAndSmaller) {
    engine::GameObject& canvas = AddCanvas(scene, "Canvas");
    AddImage(AddElement(scene, canvas, "Back", {{0, 0}, {1, 1}, {0, 0}, {0, 0}}), {0, 0, 0, 1});
    engine::GameObject& object = AddElement(scene, canvas, "Button", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    AddImage(object, {1, 1, 1, 1});
    auto& button = object.AddComponent<engine::Button>();
    Draw(scene);
    // The button's right edge is at 540 + 200 = 740, so this point lies 4 units inside it. A press
    // must shrink the button below 196 / 200, or 98 percent, to uncover the point.
    const Pixel upCentre = AtCanvas(540, 960), upEdge = AtCanvas(540 + 196, 960);
    // Pressed directly on the component, with no pointer or hit test involved; the very next frame
    // must already show it.
    ASSERT_TRUE(button.PointerDown() == engine::PressResult::Clicked);
    Draw(scene);
    const Pixel downCentre = AtCanvas(540, 960), downEdge = AtCanvas(540 + 196, 960);
    EXPECT_LT(downCentre.r, upCentre.r - 30);
    EXPECT_GT(upEdge.r, 200);
    EXPECT_LT(downEdge.r, 30);  // shrunk away from its old edge
}

TEST_F(RenderPixels, DrawsLitMeshesOverTheSkyAndFogsTheFarOnes) {
    AddCamera();
    engine::GameObject& nearBox = scene.CreateObject("Near");
    nearBox.transform().localPosition = {0, 1, 0};
    // Turned by 30 degrees so that two of its sides face the camera at different angles, which the
    // count of shades below needs.
    nearBox.transform().localRotation = engine::Quat::Euler({0, 30, 0});
    AddMesh(nearBox, engine::MeshShape::Box, {3, 3, 3}, {0.9f, 0.1f, 0.1f, 1});
    // Same colour as the near box and 120 units wide, so if the fog did not hide it, it would add
    // to the red count.
    engine::GameObject& farBox = scene.CreateObject("Far");
    farBox.transform().localPosition = {0, 60, 600};
    AddMesh(farBox, engine::MeshShape::Box, {120, 120, 120}, {0.9f, 0.1f, 0.1f, 1});
    Draw(scene);
    SaveScreenshot("world.png");

    // Count reddish pixels: many for the near box, none for the fogged far one.
    const auto red = [](Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; };
    const int reddish = Count(0, 0, 1080, 1920, red);
    EXPECT_GT(reddish, 2000);
    // Flat shading: the box's faces differ in brightness.
    std::set<int> shades;
    // Every fourth pixel each way is enough here. Dividing by 16 groups close shades: red 200 and
    // 207 both fall in band 12, 208 in band 13.
    for (float y = 0; y < 1920; y += 8) {
        for (float x = 0; x < 1080; x += 8) {
            const Pixel p = AtCanvas(x, y);
            if (red(p)) shades.insert(p.r / 16);
        }
    }
    EXPECT_GE(shades.size(), 2u);
    // The sky is a gradient: the top of the frame is deeper blue than the horizon.
    const Pixel top = AtCanvas(540, 1915);
    // The second point is near the left edge, clear of the near box, so two pieces of sky are
    // compared.
    EXPECT_GT(Distance(top, AtCanvas(20, 1300)), 20);
    EXPECT_GT(top.b, top.r);
    EXPECT_EQ(renderer_->stats().meshes, 2);
    EXPECT_LE(renderer_->stats().worldDrawCalls, 2);  // sky + one instanced draw for the boxes

    // Only the distance changes, from 600 to 200, so any red beyond the earlier count comes from
    // this box showing through thinner fog.
    farBox.transform().localPosition = {0, 60, 200};  // inside the fog's reach
    Draw(scene);
    EXPECT_GT(Count(0, 0, 1080, 1920, red), reddish);
}

TEST_F(RenderPixels, DrawsPlayingParticlesAsBillboards) {
    AddCamera();
    engine::GameObject& effect = scene.CreateObject("Burst");
    effect.transform().localPosition = {0, 2, 2};
    auto& burst = effect.AddComponent<engine::ParticleSystem>("burst");
    burst.startColor = {1, 0.2f, 0.8f, 1};
    // The system is in the scene but not yet playing. This frame is the reference, and what
    // differs in the next one is due to the particles.
    Draw(scene);
    const std::vector<std::uint8_t> without = pixels_;
    burst.Play();
    Draw(scene);
    SaveScreenshot("particles.png");
    int changed = 0;
    // Compares the red channel alone, so a pixel counts at most once.
    for (std::size_t i = 0; i < pixels_.size(); i += 4) changed += pixels_[i] != without[i] ? 1 : 0;
    EXPECT_GT(changed, 500);
    EXPECT_GT(renderer_->stats().particles, 0);
    EXPECT_EQ(renderer_->stats().particleDrawCalls, 1);
}

// Covers meshes, particles, a panel and text together, since any of these paths could allocate
// during a frame.
TEST_F(RenderPixels, SteadyFramesAllocateNothing) {
    AddCamera();
    for (int i = 0; i < 20; ++i) {
        engine::GameObject& box = scene.CreateObject("Box");
        box.transform().localPosition = {static_cast<float>(i % 5) - 2, 0, static_cast<float>(i)};
        // i % 5 walks through the shape values 0 to 4, four boxes of each.
        AddMesh(box, static_cast<engine::MeshShape>(i % 5), {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1});
    }
    scene.CreateObject("Smoke").AddComponent<engine::ParticleSystem>("smoke").Play();
    engine::GameObject& canvas = AddCanvas(scene, "Canvas");
    AddImage(AddElement(scene, canvas, "Panel", {}), {1, 1, 1, 1}).cornerRadius = 10;
    auto& label = AddElement(scene, canvas, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100}})
                      .AddComponent<engine::Text>();
    label.SetText("12345 coins");
    // Bound once and drawn without the fixture's Draw, which keeps the pixel readback out of the
    // measured frames.
    target_->Bind();
    // Warm-up: buffers that grow on first use reach their size here, before the counter starts.
    // Without these frames their first allocations would be counted.
    for (int i = 0; i < 5; ++i) renderer_->Draw(scene, 1.0f / 60.0f);

    // Nothing but drawing may stand between this line and the check of the count, as an allocation
    // by the test itself would fail it.
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 30; ++i) renderer_->Draw(scene, 1.0f / 60.0f);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_LE(renderer_->stats().drawCalls(), 8);
}

TEST_F(RenderPixels, AnEmptyTargetDrawsNothingAndAMissingFontStillDrawsTheRest) {
    // With no area to draw on, even the sky must be left out, hence the count of 0.
    renderer_->SetTargetSize(0, 0);
    renderer_->Draw(scene, 0);
    EXPECT_EQ(renderer_->stats().drawCalls(), 0);

    render::RendererOptions options;
    options.fontPath = "/nonexistent/font.ttf";
    std::string error;
    // A font that cannot be loaded is not an error: Create still returns a renderer, and hasFont
    // tells that text is missing.
    auto noFont = render::Renderer::Create(options, error);
    ASSERT_TRUE(noFont) << error;
    EXPECT_FALSE(noFont->hasFont());
    engine::GameObject& canvas = AddCanvas(scene, "Canvas");
    AddImage(AddElement(scene, canvas, "Panel", {}), {1, 0, 0, 1});
    AddElement(scene, canvas, "Label", {}).AddComponent<engine::Text>().SetText("no font");
    // The fixture's Draw works with renderer_, so this second renderer needs its own size, binding
    // and readback.
    noFont->SetTargetSize(kWidth, kHeight);
    target_->Bind();
    noFont->Draw(scene, 0);
    render::ReadPixels(kWidth, kHeight, pixels_);
    // An exact match is asked for: the opaque red panel covers the centre, and the label without a
    // font must leave no mark on it.
    EXPECT_EQ(AtCanvas(540, 960), (Pixel{255, 0, 0}));
}

}  // namespace
