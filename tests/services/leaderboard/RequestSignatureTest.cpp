// The request signature against a vector computed with the openssl command line.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "services/leaderboard/RequestSignature.h"

namespace zc::board {
namespace {

// Pins the request signature to a fixed vector and checks which inputs are refused. The constants
// form a chain: the body's SHA-256 goes into the canonical text, and the HMAC of that text under
// the hex-decoded key is the signature. The first test proves the vector matches, and the second
// relies on it, altering one part at a time and expecting a mismatch. The last covers the
// lower-case hex check and the nonce generator.
constexpr const char* kKey = "000102030405060708090a0b0c0d0e0f";
// After any change here, recompute kBodyHash first and then kSignature, because the second is
// computed over text that ends with the first.
constexpr const char* kBody = R"({"table":"highscores"})";
constexpr const char* kTimestamp = "1798156800";
constexpr const char* kNonce = "0123456789abcdef";
// printf '%s' "$body" | openssl dgst -sha256
constexpr const char* kBodyHash = "a4d883317028a28597fe35869e9e9d03050c666bdb4ed4d02f659f3c225997b9";
// printf 'POST\n/v1/scores/list\n1798156800\n0123456789abcdef\n%s' "$kBodyHash" |
//   openssl dgst -sha256 -mac HMAC -macopt hexkey:000102030405060708090a0b0c0d0e0f
constexpr const char* kSignature = "ab3abee314d55ff3e597af449c3c8317f1db0c73c46a33b1bc8908db624197f5";

TEST(RequestSignature, MatchesTheOpensslVector) {
    // Checked before the signature, so a failure here points to the layout or body hash rather
    // than to the HMAC step.
    EXPECT_EQ(canonicalRequest("POST", "/v1/scores/list", kTimestamp, kNonce, kBody),
              std::string("POST\n/v1/scores/list\n1798156800\n0123456789abcdef\n") + kBodyHash);
    EXPECT_EQ(signRequest(kKey, "POST", "/v1/scores/list", kTimestamp, kNonce, kBody), kSignature);
    // The configured key may be written in upper case; it decodes to the same bytes.
    EXPECT_EQ(
        signRequest("000102030405060708090A0B0C0D0E0F", "POST", "/v1/scores/list", kTimestamp, kNonce, kBody),
        kSignature);
    EXPECT_TRUE(signatureMatches(kKey, "POST", "/v1/scores/list", kTimestamp, kNonce, kBody, kSignature));
}

TEST(RequestSignature, RefusesMalformedKeysAndEveryChangedPart) {
    // Lengths 0, 31 and 34, then the right length of 32 with a final g, which is not a hex digit.
    for (const char* key : {"", "000102030405060708090a0b0c0d0e0", "000102030405060708090a0b0c0d0e0f00",
                            "000102030405060708090a0b0c0d0e0g"})
        EXPECT_FALSE(signRequest(key, "POST", "/", "1", "n", "")) << key;

    std::string upper = kSignature;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string flipped = kSignature;
    // The vector ends in 5, so this makes it 0; the other branch keeps the text different even for
    // a vector ending in 0.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    // The timestamp text row has the same numeric value with a leading zero, so it shows that the
    // exact text is signed, not the number.
    struct Case {
        const char *name, *key, *method, *path, *timestamp, *nonce, *body;
        std::string signature;
    } cases[] = {
        {"other key", "ff0102030405060708090a0b0c0d0e0f", "POST", "/v1/scores/list", kTimestamp, kNonce,
         kBody, kSignature},
        {"method", kKey, "post", "/v1/scores/list", kTimestamp, kNonce, kBody, kSignature},
        {"path", kKey, "POST", "/v1/scores/rank", kTimestamp, kNonce, kBody, kSignature},
        {"timestamp", kKey, "POST", "/v1/scores/list", "1798156801", kNonce, kBody, kSignature},
        {"timestamp text", kKey, "POST", "/v1/scores/list", "01798156800", kNonce, kBody, kSignature},
        {"nonce", kKey, "POST", "/v1/scores/list", kTimestamp, "0123456789abcdee", kBody, kSignature},
        {"body", kKey, "POST", "/v1/scores/list", kTimestamp, kNonce, R"({"table":"highscores" })",
         kSignature},
        {"signature bit", kKey, "POST", "/v1/scores/list", kTimestamp, kNonce, kBody, flipped},
        {"upper-case signature", kKey, "POST", "/v1/scores/list", kTimestamp, kNonce, kBody, upper},
        {"short signature", kKey, "POST", "/v1/scores/list", kTimestamp, kNonce, kBody,
         std::string(kSignature).substr(0, 63)},
        {"empty signature", kKey, "POST", "/v1/scores/list", kTimestamp, kNonce, kBody, ""},
        {"bad key", "nothex", "POST", "/v1/scores/list", kTimestamp, kNonce, kBody, kSignature},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(signatureMatches(c.key, c.method, c.path, c.timestamp, c.nonce, c.body, c.signature))
            << c.name;
}

TEST(RequestSignature, HexChecksAndNonces) {
    EXPECT_TRUE(isLowerHex("0123456789abcdef", 16));
    EXPECT_FALSE(isLowerHex("0123456789ABCDEF", 16));
    // Sixteen valid digits against 15: the length must match exactly, not merely suffice.
    EXPECT_FALSE(isLowerHex("0123456789abcdef", 15));
    EXPECT_FALSE(isLowerHex("0123456789abcdeg", 16));
    const std::string a = randomNonce(), b = randomNonce();
    EXPECT_TRUE(isLowerHex(a, 32)) << a;
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace zc::board
