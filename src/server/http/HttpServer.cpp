/*
 * Puts a ScoreService behind cpp-httplib. The constructor registers the routes, whose handlers
 * pull the header, query or body out of the request, call the service and copy its HttpReply into
 * the response through Send. Errors raised inside the library and exceptions that escape a handler
 * are turned into the same JSON shape. Bind has to succeed before Serve, which blocks until Stop
 * is called. The service is held by reference and must outlive the server.
 */
#include "server/http/HttpServer.h"

#include <httplib.h>

#include <algorithm>

namespace server {
namespace {

void Send(const HttpReply& reply, httplib::Response& response) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, "application/json");
}

// Null means the parameter is absent, while a present but empty one gives a pointer to an empty
// string. The result points into the caller's holder, which must outlive its use.
const std::string* QueryValue(const httplib::Request& request, const char* name, std::string& holder) {
    if (!request.has_param(name)) return nullptr;
    holder = request.get_param_value(name);
    return &holder;
}

std::string ReasonFor(int status) {
    switch (status) {
        case 404: return "no such endpoint";
        case 405: return "method not allowed here";
        case 413: return "the body is over the server's limit";
        case 414: return "the address is too long";
        case 400: return "the request is not well-formed HTTP";
        default: return "the request failed (HTTP " + std::to_string(status) + ")";
    }
}

}  // namespace

HttpServer::HttpServer(ScoreService& service, int threads) : service_(service), http_(std::make_unique<httplib::Server>()) {
    const int workers = std::max(1, threads);
    // An answer goes out in more than one write: without this, Nagle's wait meets the
    // client's delayed acknowledgement and every keep-alive request takes 40 ms.
    http_->set_tcp_nodelay(true);
    // The factory runs when listening starts, after this constructor has returned, so it captures
    // the count by value. The library takes ownership of the pool.
    http_->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<std::size_t>(workers)); };
    // The largest body any endpoint takes; each endpoint checks its own.
    http_->set_payload_max_length(std::max(service_.limits().maxScoreBytes, service_.limits().maxEventBytes));

    http_->Post("/v1/players", [this](const httplib::Request& request, httplib::Response& response) {
        Send(service_.RegisterPlayer(request.remote_addr), response);
    });
    http_->Post("/v1/scores", [this](const httplib::Request& request, httplib::Response& response) {
        Send(service_.SubmitScore(request.get_header_value("Authorization"), request.body), response);
    });
    http_->Get("/v1/leaderboard", [this](const httplib::Request& request, httplib::Response& response) {
        std::string limit;
        std::string around;
        Send(service_.Leaderboard(QueryValue(request, "limit", limit), QueryValue(request, "around", around)), response);
    });
    http_->Post("/v1/events", [this](const httplib::Request& request, httplib::Response& response) {
        Send(service_.PostEvents(request.get_header_value("Authorization"), request.body), response);
    });
    http_->Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
        Send(service_.Health(), response);
    });

    // What the library answers by itself (unknown path, body over the limit) is JSON too.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // The library also calls this handler for error statuses set by the endpoints, so a body
        // already present is kept; otherwise the service's own message would be overwritten.
        if (response.body.empty()) Send(ErrorReply(response.status, ReasonFor(response.status)), response);
    });
    // Storage faults are mostly answered inside the service; this catches what it lets through,
    // such as the runtime_error of a failed random generator.
    http_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        Send(ErrorReply(500, "the server failed on this request"), response);
    });
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
HttpServer::~HttpServer() = default;

int HttpServer::Bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

bool HttpServer::Serve() { return http_->listen_after_bind(); }

void HttpServer::Stop() { http_->stop(); }

}  // namespace server
