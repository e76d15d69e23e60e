// Command line of brellow-balance.
#pragma once

#include "balance/Profile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace balance {

struct BalanceOptions {
    std::string profilesPath;     ///< default: assets/balance/profiles.json
    std::string dataDirectory;    ///< default: assets/data
    std::string outputDirectory = "build/balance";
    std::vector<std::string> only;  ///< --profile NAME: only these (all when empty)
    int days = 30;
    std::uint64_t seed = 1;
};

/// Parses argv; on a fault returns nothing and sets `error`.
[[nodiscard]] std::optional<BalanceOptions> ParseBalanceOptions(int argc, const char* const* argv, std::string& error);

[[nodiscard]] const char* BalanceUsage();

/// Keeps the profiles named in `only` (every one when it is empty), in file
/// order; false with `error` naming a profile the file does not have.
bool KeepProfiles(std::vector<Profile>& profiles, const std::vector<std::string>& only, std::string& error);

}  // namespace balance
