// The texts mixed into the tamper checks of saved values. They come from
// assets/data/settings.json and must never change once players have saves:
// a save can only be read back with the texts it was written with.
#pragma once

#include <array>
#include <string>

namespace brellow {

struct PrefsKeys {
    std::string privateKey;         ///< 20 letters and digits
    std::array<std::string, 4> keys;  ///< 5 letters and digits each

    /// The texts the game ships with.
    [[nodiscard]] static const PrefsKeys& Defaults();

    /// What is wrong with the texts (naming the field), empty when they are fine.
    [[nodiscard]] std::string Problem() const;
};

}  // namespace brellow
