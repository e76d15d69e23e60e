/*
 * Sends HTTP requests through the browser and queues the answers for delivery on the caller's
 * schedule. Send moves everything a request needs into a heap-allocated InFlight and hands it to
 * the fetch as user data. Answer takes it back, builds the response and appends it to the shared
 * queue, and Poll then runs the callbacks. No callback runs from inside Answer, so a client that
 * is never polled delivers nothing.
 */
#include "platform/web/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

namespace platform {

// What a request needs kept alive until the browser answers it.
struct FetchHttpClient::InFlight {
    HttpRequest request;
    OnDone onDone;
    // These point into the strings of `request`, which must therefore not be changed or moved
    // while the fetch is out.
    std::vector<const char*> headers;  // name, value, ..., null
    // Weak, so that a late answer can tell that the client and its queue are gone.
    std::weak_ptr<std::deque<std::pair<OnDone, HttpResponse>>> answered;
};

namespace {

/// Retry-After from the raw response headers ("name: value\r\n" lines), or -1.
int RetryAfter(emscripten_fetch_t* fetch) {
    // The extra byte leaves room for the terminator that the call writes.
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string raw(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
    // Header names are case-insensitive, so the text is lowered before the search.
    std::transform(raw.begin(), raw.end(), raw.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t at = raw.find("retry-after:");
    if (at == std::string::npos) return -1;
    std::size_t begin = at + std::strlen("retry-after:");
    while (begin < raw.size() && raw[begin] == ' ') ++begin;
    int seconds = -1;
    // "retry-after: 30" gives 30. The header's date form starts with a letter, so from_chars
    // leaves `seconds` at -1.
    std::from_chars(raw.data() + begin, raw.data() + raw.size(), seconds);
    return seconds;
}

void Answer(emscripten_fetch_t* fetch) {
    // Takes back the ownership that Send released, so the request is freed however this function
    // ends.
    std::unique_ptr<FetchHttpClient::InFlight> flight(static_cast<FetchHttpClient::InFlight*>(fetch->userData));
    HttpResponse response;
    // A status of 0 is the browser's "no answer" (no network, refused, blocked, timed out).
    response.status = fetch->status;
    if (fetch->data && fetch->numBytes > 0) response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    if (response.status == 0) response.error = std::string("no answer (") + fetch->statusText + ")";
    if (response.status != 0) response.retryAfterSeconds = RetryAfter(fetch);
    // Closing frees the fetch and its data, so the body, status text and headers have to be read
    // before this.
    emscripten_fetch_close(fetch);
    // Once the client is destroyed the lock fails, and the callback is dropped uncalled.
    if (auto answered = flight->answered.lock()) answered->emplace_back(std::move(flight->onDone), std::move(response));
}

}  // namespace

FetchHttpClient::FetchHttpClient(std::string baseUrl, double timeoutSeconds)
    : baseUrl_(std::move(baseUrl)),
      timeoutSeconds_(timeoutSeconds),
      answered_(std::make_shared<std::deque<std::pair<OnDone, HttpResponse>>>()) {}

FetchHttpClient::~FetchHttpClient() = default;

void FetchHttpClient::Send(HttpRequest request, OnDone onDone) {
    auto flight = std::make_unique<InFlight>();
    // The request is moved to its final place before any c_str() is taken, because moving a short
    // string afterwards would leave those pointers dangling.
    flight->request = std::move(request);
    flight->onDone = std::move(onDone);
    flight->answered = answered_;
    const HttpRequest& r = flight->request;
    if (!r.contentType.empty()) {
        flight->headers.push_back("Content-Type");
        flight->headers.push_back(r.contentType.c_str());
    }
    for (const auto& [name, value] : r.headers) {
        flight->headers.push_back(name.c_str());
        flight->headers.push_back(value.c_str());
    }
    flight->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The init call zeroed the struct, so copying at most size - 1 characters keeps the method
    // terminated.
    std::strncpy(attr.requestMethod, r.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Seconds to milliseconds: the default 5 becomes 5000.
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds_ * 1000);
    attr.requestHeaders = flight->headers.data();
    if (!r.body.empty()) {
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    // Emscripten also reports HTTP error statuses such as 404 through onerror, so one function
    // serves both and tells them apart by status.
    attr.onsuccess = Answer;
    attr.onerror = Answer;
    const std::string url = baseUrl_ + r.path;
    attr.userData = flight.release();
    emscripten_fetch(&attr, url.c_str());
}

void FetchHttpClient::Poll() {
    std::deque<std::pair<OnDone, HttpResponse>> answered;
    // Swapping first keeps the loop on a local queue: an answer added while callbacks run waits
    // for the next Poll and cannot invalidate the iteration.
    answered.swap(*answered_);
    for (auto& [onDone, response] : answered) onDone(std::move(response));
}

}  // namespace platform
