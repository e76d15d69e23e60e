// The purpose of a rewarded video.
#pragma once

#include <cstdint>
#include <string_view>

namespace brellow {

enum class TypeOfRewardedAd : std::int32_t { OfflineEarningDoubleCoins = 0, RevivePlayer = 1, GameCompleteDoubleCoin = 2 };

/// The purpose's name, as traces show it ("RevivePlayer").
[[nodiscard]] std::string_view ToString(TypeOfRewardedAd type);

}  // namespace brellow
