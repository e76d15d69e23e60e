/*
 * Issues player identities and checks what clients present later. IssuePlayer draws an id, a
 * secret and a salt, stores the hash of salt followed by secret, and hands back the plain secret
 * beside the stored record. On a later request ParseBearer splits the header, the caller looks the
 * player up by id, and SecretMatches repeats the hash with the stored salt. Failures of OpenSSL's
 * generator or digest surface as std::runtime_error.
 */
#include "server/auth/PlayerSecret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace server {
namespace {

constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kNameChars = 4;

// RFC 4648 base32 in lower case: URL-safe, no padding, no look-alike case pairs.
constexpr std::string_view kBase32 = "abcdefghijklmnopqrstuvwxyz234567";

// Sixteen bytes give 26 characters and 32 give 52, since each character carries five bits.
std::string RandomBase32(std::size_t bytes) {
    std::array<unsigned char, 64> raw{};
    if (bytes > raw.size() || RAND_bytes(raw.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("the system's random generator failed");
    std::string text;
    unsigned buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        // Old high bits may shift out of the buffer: at most four are still unread before this
        // step, twelve after it.
        buffer = (buffer << 8) | raw[i];
        bits += 8;
        while (bits >= 5) {
            text += kBase32[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    // Leftover bits are padded with zeros on the right: 16 bytes are 128 bits, so 25 characters
    // leave 3 bits, shifted up by 2.
    if (bits > 0) text += kBase32[(buffer << (5 - bits)) & 31];
    OPENSSL_cleanse(raw.data(), raw.size());
    return text;
}

// Hashes a followed by b with no separator, so the split between them does not affect the digest.
std::array<unsigned char, 32> Sha256(std::string_view a, std::string_view b) {
    std::array<unsigned char, 32> digest{};
    unsigned length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool ok = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(context, a.data(), a.size()) == 1 &&
                    EVP_DigestUpdate(context, b.data(), b.size()) == 1 &&
                    EVP_DigestFinal_ex(context, digest.data(), &length) == 1;
    EVP_MD_CTX_free(context);
    if (!ok || length != digest.size()) throw std::runtime_error("SHA-256 failed");
    return digest;
}

std::string Hex(const std::array<unsigned char, 32>& bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string SecretHash(std::string_view salt, std::string_view secret) { return Hex(Sha256(salt, secret)); }

}  // namespace

IssuedPlayer IssuePlayer(std::int64_t nowMs) {
    IssuedPlayer issued;
    issued.stored.id = RandomBase32(kIdBytes);
    std::string tag = issued.stored.id.substr(0, kNameChars);
    // The digits 2 to 7 have no upper case and pass through.
    for (char& c : tag) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    issued.stored.name = "Driver " + tag;
    issued.secret = RandomBase32(kSecretBytes);
    issued.stored.secretSalt = RandomBase32(kSaltBytes);
    issued.stored.secretHash = SecretHash(issued.stored.secretSalt, issued.secret);
    issued.stored.createdAtMs = nowMs;
    return issued;
}

bool SecretMatches(const StoredPlayer& player, std::string_view secret) {
    const std::string hash = SecretHash(player.secretSalt, secret);
    // Both are hex of the same length unless the stored one is damaged.
    return hash.size() == player.secretHash.size() &&
           CRYPTO_memcmp(hash.data(), player.secretHash.data(), hash.size()) == 0;
}

std::string Sha256Hex(std::string_view text) { return Hex(Sha256(text, {})); }

std::optional<BearerCredentials> ParseBearer(std::string_view header) {
    constexpr std::string_view scheme = "Bearer ";
    if (!header.starts_with(scheme)) return std::nullopt;
    const std::string_view token = header.substr(scheme.size());
    // The first colon divides the token, so a secret may itself contain colons; an empty player or
    // secret is refused.
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == token.size()) return std::nullopt;
    return BearerCredentials{std::string(token.substr(0, colon)), std::string(token.substr(colon + 1))};
}

}  // namespace server
