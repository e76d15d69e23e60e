// A low-poly model drawn by the world pass: a few primitive shapes in the
// object's local space (designer data). Disabling the component hides it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

enum class MeshShape {
    Box,       ///< unit cube scaled by size
    Cylinder,  ///< axis along local z (wheels), diameter size.x (= size.y), length size.z
    Sphere,
    Wedge,     ///< a box whose top slopes down towards +x (bonnets, ramps)
    Plane,     ///< flat on local y = 0, size.x by size.z (road, ground)
};

struct MeshPart {
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset;  ///< local-space centre of the shape
    Color color{1, 1, 1, 1};
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::vector<MeshPart> parts) : parts(std::move(parts)) {}

    std::vector<MeshPart> parts;
    bool unlit = false;  ///< drawn in flat colours, no light (signs, lamps)
};

}  // namespace engine
