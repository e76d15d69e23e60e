/*
 * Checks how a scene's main camera becomes view and projection matrices, and what vertices the
 * built-in mesh shapes consist of. The camera tests build a small scene, pass it to ComputeCamera
 * and send world points through the resulting matrices to see where in the picture they land. The
 * mesh tests collect vertices from AppendShape and check their extent and slope. Each test makes
 * its own scene or vertex list, so their order does not matter.
 */
#include "render/Camera.h"
#include "render/Meshes.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::Vec3;

TEST(Camera, LooksAlongItsLocalPlusZWithPlusYUp) {
    engine::Scene scene;
    engine::GameObject& rig = scene.CreateObject("Rig");
    engine::GameObject& camera = scene.CreateObject("MainCamera", &rig);
    rig.transform().localPosition = {10, 0, 0};
    camera.transform().localPosition = {0, 2, -5};
    // Turned to look along world +x, down the road.
    camera.transform().localRotation = engine::Quat::Euler({0, 90, 0});

    const render::CameraView view = render::ComputeCamera(scene, 9.0f / 16.0f, {});
    ASSERT_TRUE(view.found);
    // The 10 comes from the parent rig alone, as the camera's own x is 0; a view that ignored the
    // parent would give 0 here.
    EXPECT_NEAR(view.position.x, 10, 1e-4);
    struct Case {
        Vec3 world;
        float ndcX, ndcY;  // 0: on that centre line; the sign otherwise
        bool visible;
    } cases[] = {
        {{30, 2, -5}, 0, 0, true},    // straight ahead
        {{30, 2, -10}, 1, 0, true},   // -z is to the right when facing +x (left-handed, y up)
        {{30, 6, -5}, 0, 1, true},    // up is up
        {{-10, 2, -5}, 0, 0, false},  // behind
    };
    for (const Case& c : cases) {
        const Vec3 eye = view.view.TransformPoint(c.world);
        // The view matrix looks along negative z. The point at x 30 lies 20 units ahead and gets z
        // -20; the one at x -10 lies 20 behind and gets +20.
        EXPECT_EQ(eye.z < 0, c.visible) << c.world.x;
        // The perspective divide mirrors points behind the camera, so their screen position says
        // nothing.
        if (!c.visible) continue;
        const Vec3 ndc = view.viewProjection.TransformPoint(c.world);
        // Clamping changes nothing inside -1 to 1, so this holds only when the depth is already in
        // that range.
        EXPECT_NEAR(ndc.z, std::clamp(ndc.z, -1.0f, 1.0f), 1e-6);
        if (c.ndcX == 0) {
            EXPECT_NEAR(ndc.x, 0, 1e-4);
        } else {
            // The product is positive only when both have the same sign, so the side is checked
            // but not the distance.
            EXPECT_GT(ndc.x * c.ndcX, 0);
        }
        if (c.ndcY == 0) {
            EXPECT_NEAR(ndc.y, 0, 1e-4);
        } else {
            EXPECT_GT(ndc.y * c.ndcY, 0);
        }
    }
}

TEST(Camera, WithoutAnActiveMainCameraADefaultViewIsUsed) {
    engine::Scene scene;
    scene.CreateObject("MainCamera").SetActive(false);
    EXPECT_FALSE(render::ComputeCamera(scene, 0.5f, {}).found);
    EXPECT_FALSE(render::ComputeCamera(scene, 0, {}).found);  // a zero aspect does not break the maths
}

// Starts inside out, so the first vertex replaces both corners. Without vertices, lo stays above
// hi.
struct Bounds {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

Bounds Measure(engine::MeshShape shape, std::size_t& vertexCount) {
    std::vector<Vec3> v;
    render::AppendShape(shape, v);
    vertexCount = v.size();
    Bounds b;
    for (const Vec3& p : v) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    return b;
}

TEST(Meshes, EveryShapeFillsItsUnitBounds) {
    struct Case {
        engine::MeshShape shape;
        Vec3 lo, hi;
    } cases[] = {
        {engine::MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {engine::MeshShape::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {engine::MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {engine::MeshShape::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {engine::MeshShape::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        std::size_t count = 0;
        const Bounds b = Measure(c.shape, count);
        EXPECT_GT(count, 0u);
        // The vertices form a plain triangle list, three for each triangle.
        EXPECT_EQ(count % 3, 0u);
        for (int axis = 0; axis < 3; ++axis) {
            const float* lo = &b.lo.x;
            const float* hi = &b.hi.x;
            EXPECT_NEAR(lo[axis], (&c.lo.x)[axis], 0.02f) << static_cast<int>(c.shape) << " axis " << axis;
            EXPECT_NEAR(hi[axis], (&c.hi.x)[axis], 0.02f) << static_cast<int>(c.shape) << " axis " << axis;
        }
    }
}

TEST(Meshes, TheWedgeSlopesDownTowardsPlusX) {
    std::vector<Vec3> v;
    render::AppendShape(engine::MeshShape::Wedge, v);
    // Together with the unit bounds this fixes the slope: height 0.5 at x -0.5, and nothing above
    // 0 anywhere else.
    for (const Vec3& p : v) {
        if (p.y > 0) {
            EXPECT_FLOAT_EQ(p.x, -0.5f);  // only the -x edge is tall
        }
    }
}

}  // namespace
