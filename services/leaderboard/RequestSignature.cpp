/*
 * Signs a request with HMAC-SHA-256 under a hex-configured private key and checks a signature that
 * came with one. Signing and checking share one path: canonicalRequest joins the request's parts
 * into one text, signRequest decodes the key and computes the MAC over that text, and
 * signatureMatches repeats the signing and compares the results. The functions keep no state
 * between calls. The remaining helpers test and normalise hex text and make random nonces.
 */
#include "services/leaderboard/RequestSignature.h"

#include <cctype>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <random>

namespace zc::board {
namespace {

// Two digits per byte, so the decoded key is 16 bytes.
constexpr std::size_t kPrivateKeyHexChars = 32;
constexpr std::size_t kSignatureHexChars = 2 * 32;  // SHA-256

// Writes the high half of each byte first, in lower case: 0xAF becomes "af". signatureMatches
// compares this text byte for byte, so changing the case here would change which signatures match.
std::string toHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(2 * size, '0');
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The private key is configured text, so either case of hex digit is taken.
std::optional<std::array<unsigned char, kPrivateKeyHexChars / 2>> decodeKey(std::string_view hex) {
    // Checked before the loop, which reads up to hex[31] without a bounds check of its own.
    if (hex.size() != kPrivateKeyHexChars) return std::nullopt;
    std::array<unsigned char, kPrivateKeyHexChars / 2> key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = hexValue(hex[2 * i]);
        const int low = hexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "3f" gives 3 << 4 | 15 = 63.
        key[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return key;
}

std::string sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
    return toHex(digest, size);
}

}  // namespace

// Takes either case of digit, unlike isLowerHex.
bool isHexOfLength(std::string_view text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string asciiLowered(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char above 0x7F can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isLowerHex(std::string_view text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Both sides must build this text identically, so the order of the parts and the newline after
// each of the first four are part of the signature format. The body enters as its hash.
std::string canonicalRequest(std::string_view method, std::string_view path, std::string_view timestamp,
                             std::string_view nonce, std::string_view body) {
    std::string out;
    // Room for the four newlines and the 64 hex digits of the body's hash.
    out.reserve(method.size() + path.size() + timestamp.size() + nonce.size() + 4 + 64);
    out.append(method).append("\n");
    out.append(path).append("\n");
    out.append(timestamp).append("\n");
    out.append(nonce).append("\n");
    out.append(sha256Hex(body));
    return out;
}

std::optional<std::string> signRequest(std::string_view privateKeyHex, std::string_view method,
                                       std::string_view path, std::string_view timestamp,
                                       std::string_view nonce, std::string_view body) {
    const auto key = decodeKey(privateKeyHex);
    // A key of the wrong length or with a non-hex character yields no signature, which
    // signatureMatches treats as a mismatch.
    if (!key) return std::nullopt;
    const std::string canonical = canonicalRequest(method, path, timestamp, nonce, body);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key->data(), static_cast<int>(key->size()),
             reinterpret_cast<const unsigned char*>(canonical.data()), canonical.size(), mac,
             &size) == nullptr)
        return std::nullopt;
    return toHex(mac, size);
}

bool signatureMatches(std::string_view privateKeyHex, std::string_view method, std::string_view path,
                      std::string_view timestamp, std::string_view nonce, std::string_view body,
                      std::string_view sentSignature) {
    // The length is public (it is fixed by the format), so refusing a wrong length early leaks nothing.
    if (sentSignature.size() != kSignatureHexChars) return false;
    const auto expected = signRequest(privateKeyHex, method, path, timestamp, nonce, body);
    // The comparison below reads 64 bytes from both texts, so both lengths must be settled first.
    if (!expected || expected->size() != kSignatureHexChars) return false;
    // CRYPTO_memcmp's running time does not depend on where the texts differ, as an ordinary
    // comparison's may. An upper-case signature does not match.
    return CRYPTO_memcmp(expected->data(), sentSignature.data(), kSignatureHexChars) == 0;
}

// Sixteen random bytes, returned as 32 lower-case hex digits.
std::string randomNonce() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // OpenSSL's generator could not seed; the kernel's is the next best source.
        std::random_device device;
        // Each call yields an unsigned int, of which only the low eight bits are kept.
        for (auto& b : bytes) b = static_cast<unsigned char>(device());
    }
    return toHex(bytes.data(), bytes.size());
}

}  // namespace zc::board
