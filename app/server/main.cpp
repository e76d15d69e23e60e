// brellow-server: the score server. Players, scores verified by replaying
// them with the game's headless code (a pool of brellow-verifier
// processes), the board, analytics events and health, over HTTP.
#include "ServerOptions.h"

#include "server/http/HttpServer.h"
#include "server/storage/PostgresStorage.h"
#include "server/storage/SqliteStorage.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <thread>

namespace {

/// brellow-verifier from the same build: beside this program.
std::string VerifierBeside(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = argv0;
    return (self.parent_path() / "brellow-verifier").string();
}

/// PostgreSQL when a connection is given, else the SQLite file. One
/// connection per request thread.
std::unique_ptr<server::Storage> OpenStorage(const server::ServerOptions& options) {
    if (options.postgres.empty()) return std::make_unique<server::SqliteStorage>(options.databasePath);
    return std::make_unique<server::PostgresStorage>(options.postgres, options.threads);
}

std::string StorageName(const server::ServerOptions& options) {
    if (options.postgres.empty()) return "sqlite " + options.databasePath;
    return server::DescribeConnection(options.postgres);
}

}  // namespace

int main(int argc, char** argv) {
    // SIGINT and SIGTERM go to one thread that stops the server (set before any thread starts).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    const auto options = server::ParseServerOptions(argc, argv, error);
    if (!options) {
        std::cerr << error << "\n" << server::ServerUsage() << "\n";
        return 2;
    }
    try {
        const std::unique_ptr<server::Storage> storage = OpenStorage(*options);
        storage->Migrate();

        const std::string verifier = options->verifierProgram.empty() ? VerifierBeside(argv[0]) : options->verifierProgram;
        server::VerifierPool pool(verifier, {"--data", options->dataDirectory}, options->verifiers,
                                  std::chrono::milliseconds(options->verifyTimeoutMs));

        server::ServiceLimits limits;
        limits.runsPerWindow = options->runsPerMinute;
        limits.registrationsPerWindow = options->registrationsPerMinute;
        server::ScoreService service(*storage, pool, limits);
        server::HttpServer http(service, options->threads);
        const int port = http.Bind(options->host, options->port);
        if (port < 0) {
            std::cerr << "brellow-server: cannot listen on " << options->host << ":" << options->port << "\n";
            return 1;
        }
        std::thread stopper([&http, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            http.Stop();
        });
        stopper.detach();

        std::cerr << "brellow-server: http://" << options->host << ":" << port << " (" << StorageName(*options)
                  << ", " << pool.size() << " verifiers, " << options->threads << " threads)" << std::endl;
        // Tools that start the server read the port it bound from standard output.
        std::cout << "listening " << port << std::endl;
        const bool served = http.Serve();
        return served ? 0 : 1;
    } catch (const server::StorageUnavailable& failure) {
        std::cerr << "brellow-server: " << failure.what() << "\n";
        return 1;
    } catch (const std::runtime_error& failure) {
        std::cerr << "brellow-server: " << failure.what() << "\n";
        return 1;
    }
}
