/*
 * Turns a model into its label by table position, so the order of kNames has to match the
 * enumerators.
 */
#include "game/driving/TypeOfVehicle.h"

#include <array>

namespace brellow {

std::string_view ToString(TypeOfVehicle vehicle) {
    static constexpr std::array<std::string_view, kVehicleCount> kNames = {
        "Bus01", "Bus02", "Bus03", "Bus04", "Bus05", "Bus06", "Bus07", "Bus08", "Bus09", "Bus10"};
    // A negative value wraps to a huge unsigned index, so the single comparison below rejects both
    // ends.
    const auto index = static_cast<std::size_t>(vehicle);
    return index < kNames.size() ? kNames[index] : "Bus??";
}

}  // namespace brellow
