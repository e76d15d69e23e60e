// The native back ends' HTTP client (cpp-httplib, Debian's libcpp-httplib-dev):
// requests go out from a worker thread of their own, one at a time in the
// order sent, so the game's frames never wait on the network; answers are
// handed over on the game's thread in Poll.
#pragma once

#include "platform/services/HttpClient.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class HttplibClient final : public HttpClient {
public:
    /// Requests go to `baseUrl` ("http://127.0.0.1:8787"); a request with no
    /// answer within `timeoutSeconds` counts as no network.
    explicit HttplibClient(std::string baseUrl, double timeoutSeconds = 5);
    /// Waits for the request in flight (at most the timeout); answers not handed over are dropped.
    ~HttplibClient() override;

    void Send(HttpRequest request, OnDone onDone) override;
    void Poll() override;

private:
    struct Job {
        HttpRequest request;
        OnDone onDone;
        HttpResponse response;
    };
    void Work();
    [[nodiscard]] HttpResponse Perform(const HttpRequest& request) const;

    const std::string baseUrl_;
    const double timeoutSeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> pending_;   // to send, oldest first
    std::deque<Job> answered_;  // to hand over
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
