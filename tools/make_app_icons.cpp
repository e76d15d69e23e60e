// make_app_icons DATA_DIR OUT_DIR: draws the web app's home-screen icons from
// the game's own look, so they follow the data: the first bus of buses.json
// seen from the side (its body boxes and wheels) on the road's slab colour
// under the world's sky gradient. Writes
//   icon-192.png, icon-512.png    rounded, transparent corners ("any")
//   icon-maskable-512.png         full bleed, the bus inside the 80 % safe circle
//   apple-touch-icon.png          180 px, full bleed (iOS rounds it itself)
#include "game/data/DataReader.h"
#include "game/driving/DrivingData.h"
#include "game/world/LookData.h"
#include "render/WorldStyle.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

using engine::Color;

// Everything the icon shows, in the bus's side view (x along the bus, y up).
struct IconScene {
    std::vector<engine::MeshPart> body;
    std::vector<engine::Vec3> wheels;
    float wheelDiameter = 0;
    Color wheelColor;
    Color ground;
    render::WorldStyle world;
};

struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    void Add(float x0, float x1, float y0, float y1) {
        left = std::min(left, x0), right = std::max(right, x1);
        bottom = std::min(bottom, y0), top = std::max(top, y1);
    }
};

struct IconForm {
    const char* file;
    int size;
    float busWidth;  ///< the bus's length as a share of the icon's width
    bool rounded;    ///< transparent rounded corners instead of full bleed
};

// The maskable icon keeps the bus inside the central circle every launcher shows.
constexpr IconForm kForms[] = {
    {"icon-192.png", 192, 0.78f, true},
    {"icon-512.png", 512, 0.78f, true},
    {"icon-maskable-512.png", 512, 0.6f, false},
    {"apple-touch-icon.png", 180, 0.72f, false},
};
constexpr int kSamples = 4;  // per axis, for smooth edges

Color Over(Color below, Color above, float coverage) {
    return Color::Lerp(below, {above.r, above.g, above.b, 1}, coverage * above.a);
}

// The colour of one point of the icon in unit coordinates (0..1, y down).
Color Shade(const IconScene& scene, const IconForm& form, float u, float v, const Extent& bus) {
    const float groundLine = 0.7f;
    Color c = v < groundLine ? Color::Lerp(scene.world.skyZenith, scene.world.skyHorizon, v / groundLine) : scene.ground;
    // Bus units to icon units: centred, standing on the ground line.
    const float scale = form.busWidth / (bus.right - bus.left);
    const float x = (u - 0.5f) / scale + (bus.left + bus.right) / 2;
    const float y = (groundLine - v) / scale + bus.bottom;
    for (const engine::MeshPart& part : scene.body) {
        if (std::abs(x - part.offset.x) <= part.size.x / 2 && std::abs(y - part.offset.y) <= part.size.y / 2) {
            c = Over(c, part.color, 1);
        }
    }
    const float radius = scene.wheelDiameter / 2;
    for (const engine::Vec3& wheel : scene.wheels) {
        const float d = std::hypot(x - wheel.x, y - wheel.y);
        if (d <= radius) c = Over(c, d <= radius * 0.45f ? Color::Lerp(scene.wheelColor, {1, 1, 1, 1}, 0.55f) : scene.wheelColor, 1);
    }
    return c;
}

bool InsideRoundedSquare(float u, float v) {
    const float r = 0.2f;
    const float dx = std::max(std::abs(u - 0.5f) - (0.5f - r), 0.0f);
    const float dy = std::max(std::abs(v - 0.5f) - (0.5f - r), 0.0f);
    return dx * dx + dy * dy <= r * r;
}

std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

std::vector<std::uint8_t> Draw(const IconScene& scene, const IconForm& form) {
    Extent bus;
    for (const engine::MeshPart& p : scene.body) {
        bus.Add(p.offset.x - p.size.x / 2, p.offset.x + p.size.x / 2, p.offset.y - p.size.y / 2, p.offset.y + p.size.y / 2);
    }
    for (const engine::Vec3& w : scene.wheels) {
        const float r = scene.wheelDiameter / 2;
        bus.Add(w.x - r, w.x + r, w.y - r, w.y + r);
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(form.size) * form.size * 4);
    for (int py = 0; py < form.size; ++py) {
        for (int px = 0; px < form.size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (px + (sx + 0.5f) / kSamples) / form.size;
                    const float v = (py + (sy + 0.5f) / kSamples) / form.size;
                    if (form.rounded && !InsideRoundedSquare(u, v)) continue;
                    const Color c = Shade(scene, form, u, v, bus);
                    r += c.r, g += c.g, b += c.b, a += 1;
                }
            }
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(py) * form.size + px) * 4];
            // Colours averaged over the covered samples; coverage is the alpha.
            const float covered = std::max(a, 1.0f);
            out[0] = Byte(r / covered), out[1] = Byte(g / covered), out[2] = Byte(b / covered);
            out[3] = Byte(a / (kSamples * kSamples));
        }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_app_icons DATA_DIR OUT_DIR\n";
        return 2;
    }
    const std::string dataDir = argv[1];
    const std::string outDir = argv[2];
    brellow::data::DataErrors errors;
    const brellow::data::DataFile buses(dataDir, "buses.json", errors);
    const brellow::data::DataFile road(dataDir, "road.json", errors);
    IconScene scene;
    if (buses.ok() && road.ok()) {
        const brellow::DrivingData driving = brellow::LoadDrivingData(buses.root(), road.root());
        const std::vector<brellow::data::DataNode> segments = road.root().Array("segments", 1);
        if (!driving.buses.empty() && !segments.empty() && errors.empty()) {
            const brellow::BusLook& look = driving.buses.front().look;
            scene.body = look.body;
            scene.wheels = look.wheelPositions;
            scene.wheelDiameter = look.wheelDiameter;
            scene.wheelColor = look.wheelColor;
            // The first primitive of a road segment is its slab.
            const std::vector<engine::MeshPart> slab = brellow::ReadLook(segments.front(), "look");
            if (!slab.empty()) scene.ground = slab.front().color;
        }
    }
    if (!errors.empty() || scene.body.empty()) {
        std::cerr << "make_app_icons: the game data cannot be drawn:\n" << errors.Report();
        return 1;
    }
    for (const IconForm& form : kForms) {
        const std::vector<std::uint8_t> pixels = Draw(scene, form);
        const std::string path = outDir + "/" + form.file;
        if (!stbi_write_png(path.c_str(), form.size, form.size, 4, pixels.data(), form.size * 4)) {
            std::cerr << "make_app_icons: cannot write " << path << "\n";
            return 1;
        }
    }
    std::cout << "make_app_icons: " << std::size(kForms) << " icons in " << outDir << "\n";
    return 0;
}
