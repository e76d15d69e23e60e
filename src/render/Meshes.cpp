/*
 * Generates the unit shapes as plain point lists and the index list that turns four-corner quads
 * into triangles. AppendShape picks the generator; each one adds whole triangles to the end of the
 * caller's vector and leaves what is already there, so several shapes can share one list. Points
 * are repeated for every triangle that uses them, which lets each face have a normal of its own.
 */
#include "render/Meshes.h"

#include <cmath>

namespace render {
namespace {

using engine::Vec3;

constexpr float kPi = 3.14159265f;
constexpr int kRoundSegments = 16;  // low-poly look; flat shading shows the facets

// Corners must follow one another around the edge: the quad is cut along a-c, and a crossed order
// would fold it.
void Quad(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

void Box(std::vector<Vec3>& out) {
    const float h = 0.5f;
    // Corners 0 to 3 go round the face at z = -h; 4 to 7 are the same corners at z = +h.
    const Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                       {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    Quad(out, p[0], p[1], p[2], p[3]);
    Quad(out, p[5], p[4], p[7], p[6]);
    Quad(out, p[4], p[0], p[3], p[7]);
    Quad(out, p[1], p[5], p[6], p[2]);
    Quad(out, p[3], p[2], p[6], p[7]);
    Quad(out, p[4], p[5], p[1], p[0]);
}

void Cylinder(std::vector<Vec3>& out) {
    for (int i = 0; i < kRoundSegments; ++i) {
        // The axis is z. Each segment adds two side triangles and one for each cap, so 16 segments
        // give 64 triangles, 192 points.
        const float a0 = 2 * kPi * i / kRoundSegments, a1 = 2 * kPi * (i + 1) / kRoundSegments;
        const Vec3 p0{0.5f * std::cos(a0), 0.5f * std::sin(a0), 0}, p1{0.5f * std::cos(a1), 0.5f * std::sin(a1), 0};
        const Vec3 back{0, 0, -0.5f}, front{0, 0, 0.5f};
        Quad(out, p0 + back, p1 + back, p1 + front, p0 + front);
        out.insert(out.end(), {front, p0 + front, p1 + front, back, p1 + back, p0 + back});
    }
}

void Sphere(std::vector<Vec3>& out) {
    constexpr int kRings = 8;
    auto point = [](int ring, int seg) {
        const float theta = kPi * ring / kRings, phi = 2 * kPi * seg / kRoundSegments;
        return Vec3{0.5f * std::sin(theta) * std::cos(phi), 0.5f * std::cos(theta), 0.5f * std::sin(theta) * std::sin(phi)};
    };
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kRoundSegments; ++s) {
            // Ring 0 is the pole at +y. There a and b meet, and in the last ring c and d do, so a
            // full quad would add a triangle without area or normal; one triangle is enough. In
            // all 16 + 6 * 32 + 16 = 224 triangles.
            const Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            if (r == 0) {
                out.insert(out.end(), {a, c, d});
            } else if (r == kRings - 1) {
                out.insert(out.end(), {a, b, d});
            } else {
                Quad(out, a, b, c, d);
            }
        }
    }
}

void Wedge(std::vector<Vec3>& out) {
    // Full height at -x, sloping to the floor at +x.
    const float h = 0.5f;
    const Vec3 b0{-h, -h, -h}, b1{h, -h, -h}, b2{h, -h, h}, b3{-h, -h, h};
    const Vec3 t0{-h, h, -h}, t3{-h, h, h};
    Quad(out, b0, b1, b2, b3);      // floor
    Quad(out, b0, b3, t3, t0);      // back wall at -x
    Quad(out, t0, t3, b2, b1);      // slope
    out.insert(out.end(), {b0, t0, b1, b3, b2, t3});  // the two sides
}

void Plane(std::vector<Vec3>& out) {
    Quad(out, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
}

}  // namespace

// A value that matches no case appends nothing.
void AppendShape(engine::MeshShape shape, std::vector<Vec3>& out) {
    switch (shape) {
        case engine::MeshShape::Box: return Box(out);
        case engine::MeshShape::Cylinder: return Cylinder(out);
        case engine::MeshShape::Sphere: return Sphere(out);
        case engine::MeshShape::Wedge: return Wedge(out);
        case engine::MeshShape::Plane: return Plane(out);
    }
}

std::vector<std::uint16_t> QuadIndices(int quads) {
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(quads) * 6);
    for (std::size_t i = 0, at = 0; i < static_cast<std::size_t>(quads); ++i, at += 6) {
        // Quad 1 starts at corner 4 and gives 4, 5, 6, 4, 6, 7. Past 16384 quads the cast would
        // wrap round to the first corners. The count must not be negative, since it is cast to an
        // unsigned size.
        const auto b = static_cast<std::uint16_t>(i * 4);
        indices[at] = b;
        indices[at + 1] = static_cast<std::uint16_t>(b + 1);
        indices[at + 2] = static_cast<std::uint16_t>(b + 2);
        indices[at + 3] = b;
        indices[at + 4] = static_cast<std::uint16_t>(b + 2);
        indices[at + 5] = static_cast<std::uint16_t>(b + 3);
    }
    return indices;
}

}  // namespace render
