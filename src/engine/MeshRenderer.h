// A low-poly shape drawn by the world pass: the game's models are built
// from these primitives (designer data), one per child object.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class MeshShape {
    Box,       ///< unit cube scaled by size
    Cylinder,  ///< axis along local z (wheels), diameter size.x/size.y, depth size.z
    Sphere,
    Wedge,     ///< a box whose top slopes down towards +x (bonnets, ramps)
    Plane,     ///< flat on local y = 0, size.x by size.z (road, ground)
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshShape shape, Vec3 size, Color color, Vec3 offset = {})
        : shape(shape), size(size), offset(offset), color(color) {}

    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset;        ///< local-space centre of the shape
    Color color{1, 1, 1, 1};
    bool unlit = false; ///< drawn in its flat colour, no light (signs, lamps)
};

}  // namespace engine
