// Player identities: random ids and secrets (OpenSSL's generator), secrets
// kept only as a salted SHA-256, compared in constant time. A secret is 32
// random bytes, so a fast hash is enough: nothing short is ever guessed, and
// the hash only keeps a copied database from holding usable credentials.
#pragma once

#include "server/storage/Storage.h"

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// A newly issued identity: `secret` goes to the client once, `stored` to the database.
struct IssuedPlayer {
    StoredPlayer stored;
    std::string secret;
};

/// A new id (16 random bytes), secret (32) and salt (16), and a display name made from the id.
[[nodiscard]] IssuedPlayer IssuePlayer(std::int64_t nowMs);

/// Whether `secret` is the one `player` was issued, in time that does not depend on where they differ.
[[nodiscard]] bool SecretMatches(const StoredPlayer& player, std::string_view secret);

/// Hex of SHA-256 over `text`.
[[nodiscard]] std::string Sha256Hex(std::string_view text);

/// The player and secret of `Authorization: Bearer <player>:<secret>`.
struct BearerCredentials {
    std::string player;
    std::string secret;
};
[[nodiscard]] std::optional<BearerCredentials> ParseBearer(std::string_view header);

}  // namespace server
