// The browser's HTTP client: Emscripten's fetch, asynchronous by nature (the
// browser answers between frames, on the game's thread). Answers are kept
// until Poll hands them over, as the desktop client does.
#pragma once

#include "platform/services/HttpClient.h"

#include <deque>
#include <memory>
#include <string>

namespace platform {

class FetchHttpClient final : public HttpClient {
public:
    /// Requests go to `baseUrl` ("http://127.0.0.1:8787"; an empty one means the page's own server).
    explicit FetchHttpClient(std::string baseUrl, double timeoutSeconds = 5);
    /// Requests still out are answered to nobody.
    ~FetchHttpClient() override;

    void Send(HttpRequest request, OnDone onDone) override;
    void Poll() override;

    struct InFlight;

private:
    const std::string baseUrl_;
    const double timeoutSeconds_;
    std::shared_ptr<std::deque<std::pair<OnDone, HttpResponse>>> answered_;
};

}  // namespace platform
