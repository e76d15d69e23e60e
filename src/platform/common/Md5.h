// MD5 message digest (RFC 1321). Our own code rather than a system library
// because the web build has none; used for tamper checks, not for security.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using Md5Digest = std::array<std::uint8_t, 16>;

/// The 16-byte digest of `bytes`.
[[nodiscard]] Md5Digest Md5(std::string_view bytes);

/// The digest of `bytes` as 32 lower-case hexadecimal characters.
[[nodiscard]] std::string Md5Hex(std::string_view bytes);

}  // namespace platform
