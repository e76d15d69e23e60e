/*
 * Gives each driving behaviour its fixed display text; a number cast from outside the enum yields
 * "Unknown".
 */
#include "game/driving/BehaviourType.h"

namespace brellow {

std::string_view ToString(BehaviourType type) {
    switch (type) {
        case BehaviourType::Acceleration: return "Acceleration";
        case BehaviourType::Boost: return "Boost";
        case BehaviourType::Stop: return "Stop";
        case BehaviourType::Brake: return "Brake";
    }
    return "Unknown";
}

}  // namespace brellow
