// An answer of the score service, apart from the HTTP library that sends it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpReply {
    int status = 200;
    std::string body;  ///< JSON unless said otherwise
    std::vector<std::pair<std::string, std::string>> headers;
};

/// `{"error": message}` with `status`.
[[nodiscard]] HttpReply ErrorReply(int status, const std::string& message);

}  // namespace server
