/*
 * Answers the social network's requests as plain values: handle takes a SocialRequest and gives a
 * SocialAnswer. It caps the body, serves the open routes, then names the route and calls
 * signedInUser once, so the methods behind it receive a user id that a session has proven. Those
 * methods decode the body where there is one, ask the store, and encode the outcome, while refused
 * and storageFailed build and log the error answers. Accounts, sessions and failed sign-ins are
 * kept through the store, not in this object. signIn issues the token whose hash signedInUser and
 * signOut later look up.
 */
#include "services/socialnet/SocialService.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <chrono>

#include "services/socialnet/PictureCheck.h"
#include "services/socialnet/SocialAnswerEncode.h"
#include "services/socialnet/SocialRequestDecode.h"

namespace zc::social {
namespace {

// 32 random bytes make a token of 64 hex characters. signIn issues that length and signedInUser
// demands it, so changing the number turns away the tokens already issued.
constexpr std::size_t kAccessTokenBytes = 32;
// More waiting requests than this in one app link would only make the link unwieldy; the newest win.
constexpr std::size_t kMaxAppLinkRequests = 20;
constexpr std::size_t kMaxLoggedPathBytes = 120;

// sodium_bin2hex also writes a closing zero, so the buffer is one longer than the text and its
// last place is dropped: 2 bytes need 5 places and give 4 characters.
std::string hex(const unsigned char* bytes, std::size_t size) {
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

// Upper case is refused because hex() writes lower case and the token is hashed as text: "AB" and
// "ab" would give different hashes.
bool isLowerHex(std::string_view text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A path as a log line may show it: printable ASCII only, and not too much of it.
std::string loggable(std::string_view path) {
    // A line break in the path would otherwise split one log entry into two.
    std::string out;
    for (const char c : path.substr(0, kMaxLoggedPathBytes)) out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    if (path.size() > kMaxLoggedPathBytes) out += "...";
    return out;
}

// Changes ASCII letters only and ignores the locale, which is enough for the scheme word and for
// account names, both plain ASCII.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return out;
}

// The first value wins when a key is repeated. The pointer refers into the request and must not
// outlive it; null means the key is absent, which differs from an empty value.
const std::string* queryValue(const SocialRequest& request, std::string_view key) {
    for (const auto& [name, value] : request.query)
        if (name == key) return &value;
    return nullptr;
}

// A picture's wanted side: absent, or a whole number from 1 to the largest side.
bool isSideOrAbsent(const std::string* value) {
    if (value == nullptr) return true;
    int side = 0;
    // from_chars stops at the first character that is no digit, so the end check is what refuses
    // "50px". An empty text or a number too large for int sets ec instead.
    const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), side);
    return ec == std::errc() && end == value->data() + value->size() && side >= 1 && side <= kMaxPictureSide;
}

}  // namespace

// Sessions are stored and looked up by this hash, so the store is never handed the token itself. A
// fast hash is enough because the token is random, unlike a password.
std::string accessTokenHash(std::string_view token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return hex(digest, sizeof digest);
}

SocialService::SocialService(SocialStore& store, SocialServiceConfig config)
    : store_(store), config_(std::move(config)) {
    // Sodium has to be initialised before the password hashing below uses it.
    startSodium();
    // Made at the same cost as real password hashes, so that a check against it in signIn takes
    // about as long as a check against a real one.
    decoyHash_ = hashPassword("not anyone's password", config_.passwordCost).value_or("");
}

// Seconds since the Unix epoch. Session expiry, the sign-in window and token times all take the
// time from here, so a configured clock moves them together.
std::int64_t SocialService::now() const {
    if (config_.clock) return config_.clock();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The client gets the message and the log only the error's name. Status and body are both derived
// from the same error, so they cannot disagree.
SocialAnswer SocialService::refused(const SocialRequest& request, SocialError error,
                                    std::string_view message) const {
    // Who and why, never the body or the Authorization header.
    if (config_.log) {
        config_.log(LogLevel::Info, "social: refused " + loggable(request.method) + " " +
                                        loggable(request.path) + " from " + request.peer + ": " +
                                        std::string(socialErrorName(error)));
    }
    return {httpStatusOf(error), encodeRefusal(error, message)};
}

// The reason goes to the error log and the client gets a fixed text. With a log set, a failure
// leaves two lines, as refused adds its own.
SocialAnswer SocialService::storageFailed(const SocialRequest& request, const std::string& why) const {
    if (config_.log) config_.log(LogLevel::Error, "social: storage failed: " + why);
    return refused(request, SocialError::StorageFailure,
                   "the social network is unavailable; try again later");
}

// Gives the user id and leaves answer alone, or gives an empty text with the finished refusal in
// answer.
std::string SocialService::signedInUser(const SocialRequest& request, SocialAnswer& answer) const {
    constexpr std::string_view kScheme = "bearer ";
    const std::string_view header = request.authorization;
    // The scheme matches in any letter case and must be followed by one space. "Bearer " is seven
    // characters, so a header of seven or fewer holds no token.
    if (header.size() <= kScheme.size() || lowered(header.substr(0, kScheme.size())) != kScheme) {
        answer = refused(request, SocialError::NotSignedIn, "sign in first");
        return {};
    }
    const std::string_view token = header.substr(kScheme.size());
    // Checked before hashing and lookup, so a token of the wrong form costs no query to the store.
    if (!isLowerHex(token, kAccessTokenBytes * 2)) {
        answer = refused(request, SocialError::NotSignedIn, "the access token is not valid");
        return {};
    }
    const auto user = store_.sessionUser(accessTokenHash(token), now());
    // Kept apart from an unknown session, so a client is not told to sign in again when the store
    // merely could not answer.
    if (user.status == StoreStatus::StorageFailure) {
        answer = storageFailed(request, user.message);
        return {};
    }
    if (!user.ok()) {
        answer =
            refused(request, SocialError::NotSignedIn, "the access token is unknown, expired or revoked");
        return {};
    }
    return user.value;
}

SocialAnswer SocialService::handle(const SocialRequest& request) const {
    const std::string& method = request.method;
    const std::string& path = request.path;
    // The HTTP server is given the same limit; checking here as well keeps the rule for a caller
    // that reaches handle some other way.
    if (request.body.size() > kMaxBodyBytes)
        return refused(request, SocialError::BodyTooLarge,
                       "the body is larger than " + std::to_string(kMaxBodyBytes) + " bytes");

    // Routes anyone may call.
    if (path == kHealthPath && method == "GET") return {200, encodeHealth()};
    if (path == kAccountsPath && method == "POST") return createAccount(request);
    if (path == kSessionsPath && method == "POST") return signIn(request);
    if (path == kIdentityKeyPath && method == "GET")
        return {200, config_.identityKeys.publicPem, "application/x-pem-file"};
    // Open to callers without a token, because the picture url that graph hands out is a plain
    // address with no credentials in it.
    if (path.starts_with(kPicturesPrefix) && method == "GET") return pictureFile(request);

    // The route is settled before the session is looked up, so an unknown path or a wrong method
    // gets NotFound without a query, signed in or not.
    enum class Route { None, SignOut, Graph, Requests, AppLink, Shares, Friends, IdentityTokens };
    Route route = Route::None;
    if (path == kCurrentSessionPath && method == "DELETE")
        route = Route::SignOut;
    else if (path.starts_with(kGraphPrefix) && (method == "GET" || method == "DELETE"))
        route = Route::Graph;
    else if (path == kRequestsPath && method == "POST")
        route = Route::Requests;
    else if (path == kAppLinkPath && method == "GET")
        route = Route::AppLink;
    else if (path == kSharesPath && method == "POST")
        route = Route::Shares;
    else if (path == kFriendsPath && method == "GET")
        route = Route::Friends;
    else if (path == kIdentityTokensPath && method == "POST")
        route = Route::IdentityTokens;
    if (route == Route::None) return refused(request, SocialError::NotFound, "no such route");

    SocialAnswer answer;
    const std::string user = signedInUser(request, answer);
    if (user.empty()) return answer;
    switch (route) {
        case Route::SignOut:
            return signOut(request);
        case Route::Graph:
            return graph(request, user);
        case Route::Requests:
            return sendRequest(request, user);
        case Route::AppLink:
            return appLink(request, user);
        case Route::Shares:
            return share(request, user);
        case Route::Friends:
            return friends(request, user);
        case Route::IdentityTokens:
            return identityToken(request, user);
        case Route::None:
            break;
    }
    return refused(request, SocialError::NotFound, "no such route");
}

SocialAnswer SocialService::createAccount(const SocialRequest& request) const {
    AccountBody body;
    if (const auto decoded = decodeAccountBody(request.body, body); !decoded.ok())
        return refused(request, decoded.error, decoded.message);
    NewAccount account{body.account, {}, body.firstName, std::move(body.picture), 0, 0};
    // The size is taken from the picture's bytes, never from the request. Without a picture, width
    // and height stay 0.
    if (!account.picture.empty()) {
        std::string why;
        const auto size = checkPicture(account.picture, &why);
        if (!size) return refused(request, SocialError::InvalidValue, why);
        account.pictureWidth = size->width;
        account.pictureHeight = size->height;
    }
    // Hashing is costly on purpose, so it waits until the body and the picture have passed their
    // checks.
    auto hash = hashPassword(body.password, config_.passwordCost);
    if (!hash) return storageFailed(request, "the password could not be hashed");
    account.passwordHash = std::move(*hash);
    // No lookup of the name comes first: the store reports in this one call whether it was taken,
    // which leaves no gap here between asking and adding.
    const auto made = store_.createAccount(account, now());
    if (made.status == StoreStatus::Taken)
        return refused(request, SocialError::AccountTaken, "that account name is taken");
    if (!made.ok()) return storageFailed(request, made.message);
    if (config_.log)
        config_.log(LogLevel::Info, "social: account " + made.value + " made from " + request.peer);
    return {201, encodeUserId(made.value)};
}

// Failure counts are read before any password is checked, so a blocked name or address costs no
// hashing. A wrong password counts against both keys, and a failure stops counting once the window
// has moved past it.
SocialAnswer SocialService::signIn(const SocialRequest& request) const {
    SignInBody body;
    if (const auto decoded = decodeSignInBody(request.body, body); !decoded.ok())
        return refused(request, decoded.error, decoded.message);
    // One reading of the clock serves the window, the recorded failures and the session's expiry,
    // so they agree with each other.
    const std::int64_t at = now();
    const std::int64_t windowStart = at - kSignInWindowSeconds;
    // Keyed by the name whatever its case, as the store matches it.
    const std::string accountKey = "account:" + lowered(body.account);
    // The prefixes keep the two kinds of key apart: an account name may consist of digits and dots
    // and could otherwise equal an address and share its count.
    const std::string addressKey = "address:" + request.address;
    for (const std::string* key : {&accountKey, &addressKey}) {
        const auto failures = store_.failuresSince(*key, windowStart);
        if (!failures.ok()) return storageFailed(request, failures.message);
        // The count covers earlier attempts only. With a maximum of 5, say, the sixth attempt
        // within the window is refused even if its password is right.
        if (failures.value >= kMaxFailedSignIns)
            return refused(request, SocialError::TooManyAttempts,
                           "too many failed sign-ins; try again later");
    }

    const auto credentials = store_.credentials(body.account);
    if (credentials.status == StoreStatus::StorageFailure) return storageFailed(request, credentials.message);
    // For an unknown account the decoy is checked and the comma operator discards the result in
    // favour of false. Either way one password check runs, so neither the time taken nor the
    // message below tells whether the name exists.
    const bool matches = credentials.ok() ? passwordMatches(body.password, credentials.value.passwordHash)
                                          : (passwordMatches(body.password, decoyHash_), false);
    if (!matches) {
        for (const std::string* key : {&accountKey, &addressKey}) {
            const auto added = store_.addFailure(*key, at, windowStart);
            if (!added.ok()) return storageFailed(request, added.message);
        }
        return refused(request, SocialError::WrongCredentials, "wrong account name or password");
    }

    unsigned char secret[kAccessTokenBytes];
    randombytes_buf(secret, sizeof secret);
    const std::string token = hex(secret, sizeof secret);
    // sodium_memzero is used because a plain memset on a buffer that is not read again may be
    // optimised away. After this the token exists as text for the client, and the store gets its
    // hash.
    sodium_memzero(secret, sizeof secret);
    const std::int64_t expiresAt = at + kSessionLifetimeSeconds;
    const auto added = store_.addSession(accessTokenHash(token), credentials.value.userId, expiresAt);
    if (!added.ok()) return storageFailed(request, added.message);
    if (config_.log)
        config_.log(LogLevel::Info,
                    "social: " + credentials.value.userId + " signed in from " + request.peer);
    return {200, encodeSession(token, credentials.value.userId, expiresAt)};
}

// Ends the session of the token in the header. The 7 below is the length of kScheme in
// signedInUser and has to change with it.
SocialAnswer SocialService::signOut(const SocialRequest& request) const {
    // signedInUser() has checked the header's form already.
    const auto removed =
        store_.removeSession(accessTokenHash(std::string_view(request.authorization).substr(7)));
    if (!removed.ok()) return storageFailed(request, removed.message);
    return {200, encodeSuccess()};
}

// Tries three shapes of node in turn: "me", an owner followed by "/picture", and a request id
// joined to a user id. The first two ask for GET, so a DELETE can only reach the third.
SocialAnswer SocialService::graph(const SocialRequest& request, const std::string& user) const {
    const std::string node = request.path.substr(kGraphPrefix.size());
    const bool get = request.method == "GET";
    if (get && node == "me") {
        const auto profile = store_.profile(user);
        if (!profile.ok()) return storageFailed(request, profile.message);  // a session outliving its user
        return {200, encodeMe(profile.value)};
    }
    if (get && node.ends_with("/picture")) {
        // "me/picture" is cut to "me" and then becomes the caller's own id; any other owner must
        // already have the form of a user id.
        std::string owner = node.substr(0, node.size() - std::string_view("/picture").size());
        if (owner == "me") owner = user;
        if (!isIdOf(owner, 'u')) return refused(request, SocialError::NotFound, "no such user");
        if (!isSideOrAbsent(queryValue(request, "width")) || !isSideOrAbsent(queryValue(request, "height")))
            return refused(request, SocialError::InvalidValue,
                           "width and height must be from 1 to " + std::to_string(kMaxPictureSide));
        const auto profile = store_.profile(owner);
        if (profile.status == StoreStatus::NotFound)
            return refused(request, SocialError::NotFound, "no such user");
        if (!profile.ok()) return storageFailed(request, profile.message);
        const std::string url = profile.value.hasPicture
                                    ? config_.publicBase + std::string(kPicturesPrefix) + owner + ".png"
                                    : "";
        return {200, encodePicture(profile.value, url)};
    }
    // REQUEST_ID_USER_ID, seen or deleted only by that user: for anyone else it does not exist.
    const bool isRequestNode = node.size() == 27 && node[13] == '_' &&
                               isIdOf(std::string_view(node).substr(0, 13), 'r') &&
                               isIdOf(std::string_view(node).substr(14), 'u');
    // 13 characters of request id, the underscore at index 13 and 13 characters of user id from
    // index 14 make 27. The size is tested first, both above and through isRequestNode here,
    // because substr(14) throws on a text shorter than 14.
    if (!isRequestNode || node.substr(14) != user)
        return refused(request, SocialError::NotFound, "no such object");
    const std::string requestId = node.substr(0, 13);
    if (get) {
        const auto found = store_.requestFor(requestId, user);
        if (found.status == StoreStatus::NotFound)
            return refused(request, SocialError::NotFound, "no such object");
        if (!found.ok()) return storageFailed(request, found.message);
        return {200, encodeAppRequest(found.value, user)};
    }
    const auto removed = store_.removeRequestFor(requestId, user);
    if (removed.status == StoreStatus::NotFound)
        return refused(request, SocialError::NotFound, "no such object");
    if (!removed.ok()) return storageFailed(request, removed.message);
    return {200, encodeSuccess()};
}

SocialAnswer SocialService::pictureFile(const SocialRequest& request) const {
    const std::string_view name = std::string_view(request.path).substr(kPicturesPrefix.size());
    // The four characters of ".png" are cut off only after ends_with has found them, as a shorter
    // name would make size() - 4 wrap around. Only the form of a user id goes on to the store.
    if (!name.ends_with(".png") || !isIdOf(name.substr(0, name.size() - 4), 'u'))
        return refused(request, SocialError::NotFound, "no such picture");
    const auto picture = store_.picture(std::string(name.substr(0, name.size() - 4)));
    if (picture.status == StoreStatus::NotFound)
        return refused(request, SocialError::NotFound, "no such picture");
    if (!picture.ok()) return storageFailed(request, picture.message);
    return {200, picture.value, "image/png"};
}

SocialAnswer SocialService::sendRequest(const SocialRequest& request, const std::string& user) const {
    RequestBody body;
    if (const auto decoded = decodeRequestBody(request.body, body); !decoded.ok())
        return refused(request, decoded.error, decoded.message);
    // decodeRequestBody knows nothing of the session, so this rule can only be checked here. One
    // mention of the sender refuses the whole list.
    if (std::find(body.to.begin(), body.to.end(), user) != body.to.end())
        return refused(request, SocialError::InvalidValue, "a request cannot be sent to its sender");
    const auto added = store_.addRequest({user, body.message, body.title, body.data, body.to}, now());
    // One NotFound stands for the whole list, and the answer does not say which recipient was
    // unknown.
    if (added.status == StoreStatus::NotFound)
        return refused(request, SocialError::NotFound, "a recipient is no user of the network");
    if (!added.ok()) return storageFailed(request, added.message);
    return {200, encodeRequestSent(added.value, body.to)};
}

SocialAnswer SocialService::appLink(const SocialRequest& request, const std::string& user) const {
    const auto waiting = store_.waitingFor(user, kMaxAppLinkRequests);
    if (!waiting.ok()) return storageFailed(request, waiting.message);
    // Nothing waiting is a normal answer with an empty link, not an error.
    if (waiting.value.empty()) return {200, encodeAppLink("")};
    std::string ids;
    // The comma goes before every id but the first: A and B give request_ids=A,B.
    for (const auto& id : waiting.value) ids += (ids.empty() ? "" : ",") + id;
    return {200, encodeAppLink(std::string(kAppLinkScheme) + "?request_ids=" + ids + "&ref=notif")};
}

SocialAnswer SocialService::share(const SocialRequest& request, const std::string& user) const {
    ShareBody body;
    if (const auto decoded = decodeShareBody(request.body, body); !decoded.ok())
        return refused(request, decoded.error, decoded.message);
    // The sharer comes from the session. The body cannot name one, since decodeShareBody refuses
    // keys it does not know.
    const auto added = store_.addShare({user, body.link, body.title, body.description, body.picture}, now());
    if (!added.ok()) return storageFailed(request, added.message);
    return {200, encodeShare(added.value)};
}

SocialAnswer SocialService::friends(const SocialRequest& request, const std::string& user) const {
    // The list is made of the other users the store gives, up to kMaxFriendsListed.
    const auto others = store_.othersThan(user, kMaxFriendsListed);
    if (!others.ok()) return storageFailed(request, others.message);
    return {200, encodeFriends(others.value)};
}

// Signs the session's user id, never one taken from the request. The key pair is the one whose
// public half the identity key route hands out, so another service can check the token without
// asking this one. The expiry is also returned beside the token, so the client need not read it
// out of the token.
SocialAnswer SocialService::identityToken(const SocialRequest& request, const std::string& user) const {
    const std::int64_t issuedAt = now();
    const std::int64_t expiresAt = issuedAt + kIdentityTokenLifetimeSeconds;
    const auto token =
        identity::signIdentityToken(config_.identityKeys.privatePem, user, issuedAt, expiresAt);
    if (!token) return storageFailed(request, "the identity token could not be signed");
    return {200, encodeIdentityToken(*token, expiresAt)};
}

}  // namespace zc::social
