// The unit primitive shapes of engine::MeshRenderer as triangle lists
// (positions only: the world shader derives flat normals per face).
// Box, sphere, cylinder and wedge span [-0.5, 0.5] on each axis; the plane
// lies on y = 0. A renderer's size and offset scale and place them.
#pragma once

#include "engine/Math.h"
#include "engine/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace render {

inline constexpr int kShapeCount = 5;

[[nodiscard]] inline int ShapeIndex(engine::MeshShape shape) { return static_cast<int>(shape); }

/// Appends the shape's triangles (three points each) to `out`.
void AppendShape(engine::MeshShape shape, std::vector<engine::Vec3>& out);

/// Two triangles for each of `quads` quads of four consecutive corners
/// (16-bit: at most 16384 quads).
[[nodiscard]] std::vector<std::uint16_t> QuadIndices(int quads);

}  // namespace render
