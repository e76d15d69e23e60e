// Command line of brellow-server.
#pragma once

#include "server/http/ServiceLimits.h"

#include <optional>
#include <string>

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string databasePath = "brellow-server.db";  ///< the SQLite file (created with its tables)
    /// A libpq connection string or URI: the data in PostgreSQL instead of the SQLite file.
    std::string postgres;
    int threads = 8;       ///< requests served at once
    int verifiers = 4;     ///< verifier worker processes
    int verifyTimeoutMs = 10'000;
    std::string verifierProgram;  ///< empty: brellow-verifier beside brellow-server
    std::string dataDirectory;    ///< the game data the replays play on
    int runsPerMinute = static_cast<int>(ServiceLimits{}.runsPerWindow);
    int registrationsPerMinute = static_cast<int>(ServiceLimits{}.registrationsPerWindow);  ///< per client address
};

/// Parses argv; on a fault returns nothing and sets `error`.
[[nodiscard]] std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error);

[[nodiscard]] const char* ServerUsage();

}  // namespace server
