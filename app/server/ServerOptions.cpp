/*
 * Turns the server's command line into a ServerOptions, starting from the struct's defaults and
 * overwriting what the arguments name. Small lambdas read one value each and set `error`
 * themselves, so the loop only has to stop at the first failure. Rules that involve the finished
 * set of options are checked after the loop, which makes them independent of the arguments' order.
 */
#include "ServerOptions.h"

#include "server/storage/PostgresStorage.h"

#include <charconv>
#include <cstring>

namespace server {

const char* ServerUsage() {
    return "usage: brellow-server [--host ADDRESS] [--port N] [--database FILE | --postgres CONNECTION] [--threads N]\n"
           "                      [--verifiers N] [--verify-timeout-ms N] [--verifier PROGRAM] [--data DIR]\n"
           "                      [--runs-per-minute N] [--registrations-per-minute N]";
}

std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error) {
    ServerOptions options;
    options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` onto the value, so the loop's own step then passes it. The next argument is
        // taken whatever it looks like: `--port --host` reads "--host" as the port, which `number`
        // then rejects.
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        const auto number = [&](int& out, int low, int high) {
            const char* text = value();
            if (!text) return false;
            const char* end = text + std::strlen(text);
            const auto parsed = std::from_chars(text, end, out);
            // Each test catches a different fault for --port: "abc" or an int overflow sets `ec`,
            // "80x" parses 80 but stops before the end, and "70000" parses fully but exceeds
            // 65535. `out` may already be overwritten then, which is harmless because the options
            // are dropped.
            if (parsed.ec != std::errc() || parsed.ptr != end || out < low || out > high) {
                error = arg + ": expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", not \"" + text + "\"";
                return false;
            }
            return true;
        };
        const auto text = [&](std::string& out) {
            const char* v = value();
            if (!v) return false;
            out = v;
            return true;
        };
        // Each argument matches one branch; when an option is repeated, the later value replaces
        // the earlier one.
        bool ok = true;
        if (arg == "--host") ok = text(options.host);
        else if (arg == "--port") ok = number(options.port, 0, 65535);
        else if (arg == "--database") ok = text(options.databasePath);
        else if (arg == "--postgres") ok = text(options.postgres);
        else if (arg == "--threads") ok = number(options.threads, 1, 256);
        else if (arg == "--verifiers") ok = number(options.verifiers, 1, 256);
        else if (arg == "--verify-timeout-ms") ok = number(options.verifyTimeoutMs, 100, 600'000);
        else if (arg == "--verifier") ok = text(options.verifierProgram);
        else if (arg == "--data") ok = text(options.dataDirectory);
        else if (arg == "--runs-per-minute") ok = number(options.runsPerMinute, 1, 1'000'000);
        else if (arg == "--registrations-per-minute") ok = number(options.registrationsPerMinute, 1, 1'000'000);
        else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (!ok) return std::nullopt;
    }
    // A database path counts as given when it differs from the default, which is always filled in
    // and so cannot conflict by itself.
    if (!options.postgres.empty() && options.databasePath != ServerOptions().databasePath) {
        error = "--database and --postgres: the data lives in one place, give one of them";
        return std::nullopt;
    }
    // Any user on the machine can read a process's arguments.
    if (ConnectionNamesAPassword(options.postgres)) {
        error = "--postgres: the connection string holds a password; give it in PGPASSWORD or ~/.pgpass instead";
        return std::nullopt;
    }
    return options;
}

}  // namespace server
