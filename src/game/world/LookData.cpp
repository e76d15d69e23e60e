/*
 * Turns a designer's list of primitives into mesh parts, in list order. Faults are reported on the
 * entry that has them, so a message points at the right primitive.
 */
#include "game/world/LookData.h"

namespace brellow {

std::vector<engine::MeshPart> ReadLook(const data::DataNode& node, std::string_view field) {
    std::vector<engine::MeshPart> look;
    for (const data::DataNode& entry : node.Array(field, 1)) {
        engine::MeshPart part;
        const std::string shape = entry.String("shape");
        // An empty shape name is accepted and, like "box", keeps the part's default shape.
        if (shape == "cylinder") part.shape = engine::MeshShape::Cylinder;
        else if (shape == "sphere") part.shape = engine::MeshShape::Sphere;
        else if (shape == "wedge") part.shape = engine::MeshShape::Wedge;
        else if (shape == "plane") part.shape = engine::MeshShape::Plane;
        else if (shape != "box" && !shape.empty()) entry.Fail("shape", "\"box\", \"cylinder\", \"sphere\", \"wedge\" or \"plane\"");
        part.size = entry.Vec3("size");
        // Tested only when a size was given; one bad axis is enough, so [1, 0, 2] is refused.
        if (entry.Has("size") && (part.size.x <= 0 || part.size.y <= 0 || part.size.z <= 0)) {
            entry.Fail("size", "three sizes above 0");
        }
        part.offset = entry.Vec3Or("offset", {});
        part.color = entry.Color("color");
        look.push_back(part);
    }
    return look;
}

}  // namespace brellow
