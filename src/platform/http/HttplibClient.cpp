/*
 * Performs HTTP requests one at a time on a worker thread and hands the answers back on the thread
 * that calls Poll. Send queues a job, Work performs it, and the finished job waits in answered_
 * until Poll runs its callback. One mutex guards both queues and the stop flag, and is not held
 * during the network call or the callbacks.
 */
#include "platform/http/HttplibClient.h"

#include <httplib.h>

#include <charconv>

namespace platform {

// The thread starts as soon as worker_ is initialised, so the members Work uses must be declared
// before it.
HttplibClient::HttplibClient(std::string baseUrl, double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds), worker_([this] { Work(); }) {}

// Jobs still queued or not yet polled are dropped without their callback. A request in progress is
// finished first, so this can block until it answers or times out.
HttplibClient::~HttplibClient() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void HttplibClient::Send(HttpRequest request, OnDone onDone) {
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back({std::move(request), std::move(onDone), {}});
    }
    wake_.notify_one();
}

void HttplibClient::Poll() {
    std::deque<Job> answered;
    {
        const std::lock_guard lock(mutex_);
        answered.swap(answered_);
    }
    // Outside the lock: a callback may send the next request.
    for (Job& job : answered) job.onDone(std::move(job.response));
}

void HttplibClient::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The condition is tested before sleeping and after each wake-up, so a job queued
            // earlier is not missed and a spurious wake-up does no harm.
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (stopping_) return;
            job = std::move(pending_.front());
            pending_.pop_front();
        }
        job.response = Perform(job.request);
        const std::lock_guard lock(mutex_);
        answered_.push_back(std::move(job));
    }
}

HttpResponse HttplibClient::Perform(const HttpRequest& request) const {
    HttpResponse response;
    httplib::Client client(baseUrl_);
    if (!client.is_valid()) {
        response.error = "the score server's address " + baseUrl_ + " is not one this client can reach";
        return response;
    }
    const auto seconds = static_cast<time_t>(timeoutSeconds_);
    // The fraction left after the whole seconds: a timeout of 2.5 becomes 2 seconds and 500'000
    // microseconds.
    const auto micros = static_cast<time_t>((timeoutSeconds_ - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    httplib::Headers headers;
    for (const auto& [name, value] : request.headers) headers.emplace(name, value);
    const httplib::Result result = request.method == "GET"
                                       ? client.Get(request.path, headers)
                                       : client.Post(request.path, headers, request.body, request.contentType);
    // False means that no HTTP response came; an error status such as 404 still counts as a result
    // and is passed on below.
    if (!result) {
        response.error = "no answer from " + baseUrl_ + " (" + httplib::to_string(result.error()) + ")";
        return response;
    }
    response.status = result->status;
    response.body = result->body;
    if (result->has_header("Retry-After")) {
        const std::string value = result->get_header_value("Retry-After");
        int seconds = -1;
        // "120" gives 120. The date form of the header starts with a letter, so it does not parse
        // and retryAfterSeconds is left alone.
        if (std::from_chars(value.data(), value.data() + value.size(), seconds).ec == std::errc()) response.retryAfterSeconds = seconds;
    }
    return response;
}

}  // namespace platform
