// Reads a designer look: a list of primitives
//   [{"shape": "box"|"cylinder"|"sphere"|"wedge"|"plane", "size": [x, y, z], "offset": [x, y, z], "color": "#RRGGBB"}, ...]
#pragma once

#include "engine/MeshRenderer.h"

#include "game/data/DataReader.h"

#include <string_view>
#include <vector>

namespace brellow {

/// At least one primitive with positive sizes; faults go to the node's errors.
[[nodiscard]] std::vector<engine::MeshPart> ReadLook(const data::DataNode& node, std::string_view field);

}  // namespace brellow
