// Requests to one HTTP server, answered later: a request never waits inside
// a frame. Each back end has its own (a worker thread on the desktop, the
// browser's fetch). Answers are handed over in Poll, on the game's thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string method;       ///< "GET", "POST"
    std::string path;         ///< from the server's root: "/v1/scores"
    std::string body;
    std::string contentType;  ///< of the body; empty with none
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResponse {
    /// The HTTP status; 0 when no answer came (no network, refused, timed out).
    int status = 0;
    std::string body;
    /// Seconds the server asks the client to wait (Retry-After); -1 when it does not say.
    int retryAfterSeconds = -1;
    /// Why no answer came (status 0), for messages; never holds a header.
    std::string error;
};

class HttpClient {
public:
    using OnDone = std::function<void(HttpResponse)>;
    virtual ~HttpClient() = default;

    /// Sends `request`; `onDone` runs later, inside a Poll, exactly once
    /// (unless the client is destroyed first).
    virtual void Send(HttpRequest request, OnDone onDone) = 0;
    /// Hands over the answers that have come; call once a frame.
    virtual void Poll() = 0;
};

}  // namespace platform
