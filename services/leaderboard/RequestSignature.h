// The request signature of the leaderboard service (the format is described in BoardWire.h): the
// client signs with it, the server checks with it. HMAC-SHA256 through OpenSSL, compared in
// constant time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zc::board {

// True when the text is exactly `length` lowercase hexadecimal characters.
bool isLowerHex(std::string_view text, std::size_t length);
// The same in either case, for keys a person typed into a setting.
bool isHexOfLength(std::string_view text, std::size_t length);
// The text with A-F (and every other ASCII capital) in lower case, as the wire wants keys.
std::string asciiLowered(std::string_view text);

// METHOD "\n" PATH "\n" TIMESTAMP "\n" NONCE "\n" hex(SHA-256(body)).
std::string canonicalRequest(std::string_view method, std::string_view path, std::string_view timestamp,
                             std::string_view nonce, std::string_view body);

// Lowercase hex of HMAC-SHA256 over the canonical request, keyed with the 16 bytes of the 32-hex-digit
// private key; nothing when the key is not 32 hexadecimal characters.
std::optional<std::string> signRequest(std::string_view privateKeyHex, std::string_view method,
                                       std::string_view path, std::string_view timestamp,
                                       std::string_view nonce, std::string_view body);

// Constant-time comparison of the expected signature with the one sent.
bool signatureMatches(std::string_view privateKeyHex, std::string_view method, std::string_view path,
                      std::string_view timestamp, std::string_view nonce, std::string_view body,
                      std::string_view sentSignature);

// 32 lowercase hexadecimal characters from the system's random generator.
std::string randomNonce();

}  // namespace zc::board
