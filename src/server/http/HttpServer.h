// The score service over HTTP (cpp-httplib): routes, the body limit, a
// thread pool of `threads` connections at once, JSON for every error the
// library answers itself (404, 413, ...).
#pragma once

#include "server/http/ScoreService.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class HttpServer {
public:
    HttpServer(ScoreService& service, int threads);
    ~HttpServer();

    /// Binds `host`:`port` (0: any free port); the port bound, or -1 when it cannot.
    [[nodiscard]] int Bind(const std::string& host, int port);
    /// Serves until Stop; false when serving failed.
    bool Serve();
    /// From any thread: Serve returns after the requests in progress.
    void Stop();

private:
    ScoreService& service_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace server
