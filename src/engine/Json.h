// The one JSON type of the game, the data reader, the effects and the
// services' stored lines alike: objects keep their members in the order
// written (data files as the designer wrote them, analytics fields as
// logged), and a single type means a single copy of the parser and the
// writer in the web module. Include <nlohmann/json.hpp> where it is used.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
