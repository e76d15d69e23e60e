/*
 * Reads the command line as strict option and value pairs into a BalanceOptions, then cuts a
 * loaded profile list down to the names asked for. A fault stops the work at once and leaves its
 * message in the caller's error string. That string is not touched on success, so read it only
 * after a nullopt or false.
 */
#include "balance/BalanceOptions.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace balance {

const char* BalanceUsage() {
    return "usage: brellow-balance [--profiles FILE] [--profile NAME]... [--days N] [--seed N] [--data DIR] [--out DIR]";
}

std::optional<BalanceOptions> ParseBalanceOptions(int argc, const char* const* argv, std::string& error) {
    BalanceOptions options;
#ifdef BRELLOW_ASSET_DIR
    options.profilesPath = std::string(BRELLOW_ASSET_DIR) + "/balance/profiles.json";
    options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value check comes before the name check, so a final argument without a value gets
        // this message even when the option is unknown.
        if (i + 1 >= argc) {
            error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unexpected \"" + arg + "\"";
            return std::nullopt;
        }
        const char* text = argv[++i];
        // The whole text must be consumed: "30x" stops at the x and fails, as do an empty text and
        // "+5". The target keeps its old value on failure, and the range check runs before the
        // cast.
        const auto number = [&](auto& out, long long min, long long max) {
            long long n = 0;
            const char* end = text + std::strlen(text);
            const auto result = std::from_chars(text, end, n);
            if (result.ec != std::errc() || result.ptr != end || n < min || n > max) {
                error = arg + ": \"" + text + "\" is not a whole number from " + std::to_string(min) + " to " + std::to_string(max);
                return false;
            }
            out = static_cast<std::remove_reference_t<decltype(out)>>(n);
            return true;
        };
        if (arg == "--profiles") options.profilesPath = text;
        else if (arg == "--profile") options.only.emplace_back(text);
        else if (arg == "--data") options.dataDirectory = text;
        else if (arg == "--out") options.outputDirectory = text;
        else if (arg == "--days") {
            if (!number(options.days, 1, 3650)) return std::nullopt;
        } else if (arg == "--seed") {
            if (!number(options.seed, 0, 1LL << 62)) return std::nullopt;
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return options;
}

bool KeepProfiles(std::vector<Profile>& profiles, const std::vector<std::string>& only, std::string& error) {
    if (only.empty()) return true;
    for (const std::string& name : only) {
        if (std::none_of(profiles.begin(), profiles.end(), [&](const Profile& p) { return p.name == name; })) {
            error = "--profile: the profiles file has no profile \"" + name + "\"";
            return false;
        }
    }
    // Matching by membership keeps file order, and a name given twice still keeps its profile
    // once.
    std::erase_if(profiles, [&](const Profile& p) { return std::find(only.begin(), only.end(), p.name) == only.end(); });
    return true;
}

}  // namespace balance
