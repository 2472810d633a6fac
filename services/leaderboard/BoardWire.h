// The leaderboard service's wire format, shared by zento-boardd and the game's client.
//
// Every route takes and answers JSON (UTF-8) over HTTP/1.1. Versioned routes:
//
//   GET  /v1/health        unsigned; 200 {"status":"ok"}
//   POST /v1/scores/list   a list of records in rank order
//   POST /v1/scores/rank   the rank of one player
//   POST /v1/scores/save   replaces the signed-in player's record
//
// Request bodies (every key optional unless marked; unknown keys are refused):
//
//   list: {"table": text (required), "mode": "alltime"|"today"|"last7days" (default "alltime"),
//          "page": int >= 1 (default 1), "perpage": int 1..kMaxPerPage (default 100),
//          "highest": bool (default true), "source": text, "playerid": text}
//   rank: {"table": text (required), "playerid": text (required), "mode", "highest", "source"}
//   save: {"score": {"playername": text (required), "playerid": text (required),
//                    "points": int64 (required), "table": text (required), "source": text (required),
//                    "fields": {text: text, ...}},
//          "identity": the identity token (a JWT, ES256) the social network issued for "playerid"}
//
// Answers always carry {"success": bool, "errorcode": int, "errormessage": text}, plus:
//
//   list: "total": int64 (every matching record), "scores": [record, ...]
//   rank: "score": record, whose "rank" is the number of records ranked ahead of the player
//   save: "score": the record as stored
//
//   record: {"playername", "playerid", "points": int64, "table", "source", "fields": {text: text},
//            "rank": int64 (1-based competition rank in lists), "savedat": ms since 1970 UTC}
//
// Signing. Every request except health carries four headers:
//
//   X-Zc-Game       the game's public key: 32 lowercase hexadecimal characters
//   X-Zc-Timestamp  the client's clock, whole seconds since 1970 UTC, decimal
//   X-Zc-Nonce      16 to 64 lowercase hexadecimal characters, never reused by the client
//   X-Zc-Signature  lowercase hex of HMAC-SHA256(key, canonical request)
//
// where key is the game's private key (32 hexadecimal characters) decoded to its 16 bytes and
//
//   canonical request = METHOD "\n" PATH "\n" TIMESTAMP "\n" NONCE "\n" hex(SHA-256(body))
//
// (METHOD upper case, PATH as sent without the query, the header texts exactly as sent, the body's
// bytes as sent). The server refuses a timestamp more than kTimestampWindowSeconds from its own
// clock and a nonce it has already accepted from that game within that window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zc::board {

inline constexpr std::uint16_t kDefaultBoardPort = 47710;

inline constexpr std::string_view kHealthPath = "/v1/health";
inline constexpr std::string_view kListPath = "/v1/scores/list";
inline constexpr std::string_view kRankPath = "/v1/scores/rank";
inline constexpr std::string_view kSavePath = "/v1/scores/save";

inline constexpr std::string_view kGameHeader = "X-Zc-Game";
inline constexpr std::string_view kTimestampHeader = "X-Zc-Timestamp";
inline constexpr std::string_view kNonceHeader = "X-Zc-Nonce";
inline constexpr std::string_view kSignatureHeader = "X-Zc-Signature";

inline constexpr std::int64_t kTimestampWindowSeconds = 300;
inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;

// Limits on what a record may hold, in bytes of UTF-8.
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxIdBytes = 128;  // player id, table, source
inline constexpr std::size_t kMaxFields = 16;
inline constexpr std::size_t kMaxFieldKeyBytes = 32;
inline constexpr std::size_t kMaxFieldValueBytes = 256;
inline constexpr std::int32_t kMaxPage = 1'000'000;

// "errorcode" of an answer; each refusal has its own, with the HTTP status beside it.
enum class BoardError : int {
    None = 0,
    MalformedBody = 1,      // 400: not JSON, wrong shape or types, unknown keys, invalid UTF-8
    BodyTooLarge = 2,       // 413
    UnknownGame = 3,        // 401: no game has that public key
    BadSignature = 4,       // 401: missing or wrong signature headers, or a signature that does not match
    StaleTimestamp = 5,     // 401: more than the window away from the server's clock
    ReplayedNonce = 6,      // 401: that nonce was already accepted within the window
    InvalidValue = 7,       // 400: a value out of range (mode, page, perpage, a text over its limit)
    IdentityMissing = 8,    // 401: a save without an identity token
    IdentityInvalid = 9,    // 401: a token that is malformed or badly signed
    IdentityExpired = 10,   // 401
    IdentityMismatch = 11,  // 403: a token for another player
    NotFound = 12,          // 404: no record of that player (rank), or no such route
    StorageFailure = 13,    // 503: the database failed; try again later
    Transport = 100,  // client side only: no answer (refused, timed out) or an answer that is no valid JSON
};

std::string_view boardErrorName(BoardError error);

// A client's text (a method, a path) as a log line may hold it: clipped to maxBytes, and every
// byte outside printable ASCII replaced by '?', so no request can forge a line or flood the log.
inline constexpr std::size_t kLoggedMethodBytes = 16;
inline constexpr std::size_t kLoggedPathBytes = 128;
std::string loggableText(std::string_view text, std::size_t maxBytes);

}  // namespace zc::board
