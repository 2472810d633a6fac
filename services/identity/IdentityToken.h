// Identity tokens: the social network's signed statement "this client is signed in as user X",
// which the leaderboard checks before it lets a save change X's record. A JSON Web Token signed with
// ES256 (ECDSA on P-256 with SHA-256), with the claims
//
//   "sub" the user id, "iss" kIdentityIssuer, "aud" kIdentityAudience,
//   "iat" and "exp" in whole seconds since 1970 UTC.
//
// Keys are PEM texts: the issuer signs with its private key, checkers hold the public key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zc::identity {

inline constexpr std::string_view kIdentityIssuer = "zento-sociald";
inline constexpr std::string_view kIdentityAudience = "zento-boardd";
// A token living longer than this is refused even when its signature is good.
inline constexpr std::int64_t kMaxIdentityLifetimeSeconds = 3600;
// Clocks of the issuer and the checker may differ by this much.
inline constexpr std::int64_t kClockSkewSeconds = 60;

struct KeyPair {
    std::string privatePem;
    std::string publicPem;
};

// A fresh P-256 key pair; nothing when OpenSSL fails.
std::optional<KeyPair> makeKeyPair();

// Nothing when the key is no P-256 private key in PEM.
std::optional<std::string> signIdentityToken(std::string_view privateKeyPem, std::string_view userId,
                                             std::int64_t issuedAt, std::int64_t expiresAt);

// True when the text is a P-256 public key in PEM, the only kind checkIdentityToken accepts; lets a
// program refuse a wrong key file when it starts rather than on every save.
bool isIdentityPublicKey(std::string_view publicKeyPem);

enum class TokenVerdict { Valid, Missing, Invalid, Expired, OtherUser };

// Checks signature (ES256 only, with that public key), issuer, audience, times (issued not in the
// future beyond the skew, not expired, lifetime at most the maximum) and that "sub" is userId.
TokenVerdict checkIdentityToken(std::string_view token, std::string_view publicKeyPem,
                                std::string_view userId, std::int64_t nowSeconds);

}  // namespace zc::identity
