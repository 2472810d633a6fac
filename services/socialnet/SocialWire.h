// The local social network's wire format, shared by zento-sociald and the game's client.
//
// JSON (UTF-8) over HTTP/1.1. A signed-in client sends "Authorization: Bearer ACCESS_TOKEN" on
// every route marked (auth); a missing, unknown, expired or revoked token is refused with 401.
//
//   GET    /v1/health                      {"status":"ok"}
//   POST   /v1/accounts                    {"account", "password", "first_name", "picture": base64 PNG
//   (optional)}
//                                          -> 201 {"user_id"}; the account is made, nobody is signed in
//   POST   /v1/sessions                    {"account", "password"}
//                                          -> {"access_token", "user_id", "expires_at": seconds since 1970}
//   DELETE /v1/sessions/current     (auth) -> {"success": true}; the token is revoked
//   GET    /v1/graph/PATH?QUERY     (auth) the graph paths the game uses, answered as below
//   DELETE /v1/graph/PATH           (auth) deletes a request addressed to the signed-in user
//   GET    /v1/pictures/USER_ID.png        the user's profile picture (PNG; unsigned, like a CDN's)
//   POST   /v1/requests             (auth) {"message", "title", "data", "max_recipients": int, "to": [user
//   id, ...]}
//                                          -> {"request": id, "to": "id,id"}
//   GET    /v1/applink              (auth) -> {"url": text}; "" when no request awaits the user
//   POST   /v1/shares               (auth) {"link", "title", "description", "picture"} -> {"id", "posted":
//   true} GET    /v1/friends              (auth) -> {"data": [{"id", "first_name"}, ...]} (every other
//   account, bounded) POST   /v1/identity-tokens      (auth) -> {"token", "expires_at"}: an ES256 JWT naming
//   the user GET    /v1/identity-key                the identity tokens' public key (PEM), for zento-boardd
//
// Graph paths (under /v1/graph, query as a browser sends it):
//
//   me?fields=first_name                                 {"id", "first_name"}
//   me/picture?type=square&width=W&height=H&redirect=false  {"data": {"url", "width", "height",
//   "is_silhouette"}} USER_ID/picture?...                                  the same for another user
//   REQUEST_ID_USER_ID   (GET, the request as its recipient sees it)
//                        {"id": "REQUEST_ID_USER_ID", "message", "title", "data", "from": {"id", "name"},
//                        "created_time"}
//   REQUEST_ID_USER_ID   (DELETE, only by that recipient) {"success": true}
//
// An app link is "zento-corvels://open?request_ids=REQUEST_ID&ref=notif" (several ids joined by
// "," when several requests wait). Ids are the network's: user ids are "u" and 12 decimal digits,
// request ids "r" and 12 decimal digits; anything else is no id.
//
// Refusals answer {"error": {"code": int, "type": text, "message": text}} with the HTTP status of
// their code (SocialError below). Request bodies over kMaxBodyBytes (a picture's base64 counts)
// are refused before they are read whole; the service never echoes a password or a token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zc::social {

inline constexpr std::uint16_t kDefaultSocialPort = 47720;

inline constexpr std::string_view kHealthPath = "/v1/health";
inline constexpr std::string_view kAccountsPath = "/v1/accounts";
inline constexpr std::string_view kSessionsPath = "/v1/sessions";
inline constexpr std::string_view kCurrentSessionPath = "/v1/sessions/current";
inline constexpr std::string_view kGraphPrefix = "/v1/graph/";
inline constexpr std::string_view kPicturesPrefix = "/v1/pictures/";
inline constexpr std::string_view kRequestsPath = "/v1/requests";
inline constexpr std::string_view kAppLinkPath = "/v1/applink";
inline constexpr std::string_view kSharesPath = "/v1/shares";
inline constexpr std::string_view kFriendsPath = "/v1/friends";
inline constexpr std::string_view kIdentityTokensPath = "/v1/identity-tokens";
inline constexpr std::string_view kIdentityKeyPath = "/v1/identity-key";

inline constexpr std::string_view kAppLinkScheme = "zento-corvels://open";

// Limits, in bytes of UTF-8 unless said otherwise.
inline constexpr std::size_t kMaxBodyBytes = 512 * 1024;
inline constexpr std::size_t kMaxPictureBytes = 256 * 1024;  // the PNG itself
inline constexpr int kMaxPictureSide = 1024;                 // pixels
inline constexpr std::size_t kMinAccountBytes = 3;
inline constexpr std::size_t kMaxAccountBytes = 32;  // letters, digits, '.', '_' and '-'
inline constexpr std::size_t kMinPasswordBytes = 8;
inline constexpr std::size_t kMaxPasswordBytes = 128;
inline constexpr std::size_t kMaxFirstNameCodePoints = 20;
inline constexpr std::size_t kMaxMessageBytes = 512;  // message, title, data
inline constexpr std::size_t kMaxLinkBytes = 1024;    // link and picture link
inline constexpr int kMaxRecipients = 50;
inline constexpr std::size_t kMaxFriendsListed = 200;

inline constexpr std::int64_t kSessionLifetimeSeconds = 30LL * 24 * 3600;
inline constexpr std::int64_t kIdentityTokenLifetimeSeconds = 15 * 60;
// Sign-in attempts: at most this many failures per account and per address in the window; more
// are refused (TooManyAttempts) without checking the password until the window has passed.
inline constexpr int kMaxFailedSignIns = 5;
inline constexpr std::int64_t kSignInWindowSeconds = 15 * 60;

// "error" → "code" of a refusal, with its HTTP status.
enum class SocialError : int {
    None = 0,
    MalformedBody = 1,     // 400: not JSON, wrong shape or types, unknown keys, invalid UTF-8
    BodyTooLarge = 2,      // 413
    InvalidValue = 3,      // 400: a value out of its limits (account name, password length, picture, ...)
    AccountTaken = 4,      // 409
    WrongCredentials = 5,  // 401: no such account or a wrong password (never says which)
    TooManyAttempts = 6,   // 429
    NotSignedIn = 7,       // 401: no, an unknown, an expired or a revoked access token
    NotFound = 8,          // 404: no such route, user, picture or request (also another user's request)
    StorageFailure = 9,    // 503
};

std::string_view socialErrorName(SocialError error);
int httpStatusOf(SocialError error);

}  // namespace zc::social
