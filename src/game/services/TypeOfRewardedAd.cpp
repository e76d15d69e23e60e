/*
 * Maps each rewarded-video purpose to fixed text; a value outside the enum, such as a cast
 * integer, gives "Unknown".
 */
#include "game/services/TypeOfRewardedAd.h"

namespace brellow {

std::string_view ToString(TypeOfRewardedAd type) {
    switch (type) {
        case TypeOfRewardedAd::OfflineEarningDoubleCoins: return "OfflineEarningDoubleCoins";
        case TypeOfRewardedAd::RevivePlayer: return "RevivePlayer";
        case TypeOfRewardedAd::GameCompleteDoubleCoin: return "GameCompleteDoubleCoin";
    }
    return "Unknown";
}

}  // namespace brellow
