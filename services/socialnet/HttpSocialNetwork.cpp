/*
 * Talks to the social service over HTTP and keeps the player's session with it. Requests go
 * through enqueue() to the request worker, and the answer comes back through deliver() to the
 * World's queue, where readExchange() turns it into a success or a reason before the caller's
 * callback runs. session_ is the shared state: signing in or restoring the kept file sets it,
 * forgetSession() clears it, and authorized requests carry its token. pollIdentity() keeps an
 * identity token fresh beside it, and sessionGeneration_ tells answers meant for an earlier
 * session apart.
 */
#include "services/socialnet/HttpSocialNetwork.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/World.h"
#include "services/http/JsonFields.h"
#include "services/http/LogText.h"
#include "services/http/RequestWorker.h"
#include "services/leaderboard/HttpLeaderboardClient.h"
#include "services/socialnet/FriendPicker.h"
#include "services/socialnet/SignInSheet.h"
#include "services/socialnet/SocialWire.h"

namespace zc::social {

using http::asInt64;
using http::dumpBody;
using http::int64At;
using http::textAt;
using nlohmann::json;

namespace {

using http::forLog;

// Access and identity tokens travel in a header or a JSON text; nothing longer is a token.
constexpr std::size_t kMaxTokenBytes = 4096;
// A session file holds three short fields; a larger file is not read at all.
constexpr std::uintmax_t kMaxSessionFileBytes = 16 * 1024;
// UTF-8 takes at most four bytes for a code point.
constexpr std::size_t kMaxFirstNameBytes = kMaxFirstNameCodePoints * 4;
constexpr std::size_t kMaxGraphPathBytes = 1024;

// An id is one kind letter and twelve digits, such as u000000000042. The limit of 16 with which
// answers are read is just an upper bound; this check settles the exact 13.
bool isNetworkId(std::string_view text, char kind) {
    if (text.size() != 13 || text[0] != kind) return false;
    for (char c : text.substr(1))
        if (c < '0' || c > '9') return false;
    return true;
}
bool isUserId(std::string_view text) {
    return isNetworkId(text, 'u');
}
bool isRequestId(std::string_view text) {
    return isNetworkId(text, 'r');
}

// Safe in an HTTP header: visible ASCII only, so no answer can smuggle a line break into one.
bool isToken(std::string_view text) {
    if (text.empty() || text.size() > kMaxTokenBytes) return false;
    // A byte from 0x80 up fails whether char is signed (negative, so below 0x21) or unsigned
    // (above 0x7e).
    for (char c : text)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

// Padded base64, for the picture in createAccount(): three bytes become four digits, and missing
// bytes count as zero with '=' in their place. The single byte 77 gives the digits 19 and 16 and
// two pads, that is "TQ==".
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t a = bytes[i];
        const std::uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const std::uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const std::uint32_t triple = (a << 16) | (b << 8) | c;
        out.push_back(kDigits[(triple >> 18) & 63]);
        out.push_back(kDigits[(triple >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kDigits[(triple >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kDigits[triple & 63] : '=');
    }
    return out;
}

// The clock used when the limits bring none. The service's expires_at values are compared with it,
// so they have to be Unix seconds too.
std::int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// ---------------------------------------------------------------- files

bool replaceFileAtomically(const std::filesystem::path& file, std::string_view text, unsigned mode,
                           std::string* why) {
    // Reads errno, so it has to run before other calls that may change it.
    const auto fail = [&](const char* step) {
        if (why) *why = std::string(step) + ": " + std::strerror(errno);
        return false;
    };
    // Written beside the target, because rename() replaces a file in one step only within one
    // filesystem. A reader finds the old content or the new, not a half of either.
    std::filesystem::path temp = file;
    temp += ".new";
    // O_NOFOLLOW refuses a symbolic link under the temporary name, O_TRUNC empties a leftover
    // file, and O_CLOEXEC keeps the descriptor out of programs this process starts.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return fail("cannot create the temporary file");
    // A temporary file left behind by a crash may have had another mode.
    bool ok = ::fchmod(fd, mode) == 0;
    const char* step = ok ? nullptr : "cannot set the mode";
    // write() may take just a part of the text, so the loop goes on behind the bytes already
    // written; a call interrupted by a signal is simply repeated.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            step = "cannot write";
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Synced before the rename: otherwise a crash could leave the final name on content that had
    // not reached the disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        step = "cannot sync";
    }
    const int savedErrno = errno;
    ::close(fd);
    // close() may change errno, and fail() below still has to report the error of the step that
    // failed.
    errno = savedErrno;
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        step = "cannot rename";
    }
    if (!ok) {
        // The reason is taken first, since removing the temporary file may overwrite errno. The
        // target keeps its old content on each of these failures.
        const bool result = fail(step);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return result;
    }
    return true;
}

// ---------------------------------------------------------------- exchanges

struct HttpSocialNetwork::Exchange : http::Reply {
    std::string sentToken;  // the access token the request carried, if any
};

namespace {

// An exchange read: a 2xx answer whose body is a JSON object, or a failure with the service's
// refusal code when it sent one in the documented shape.
struct Outcome {
    bool ok = false;
    json body;
    SocialError code = SocialError::None;
    std::string why;  // for the log: the route's problem, printable
};

// Parsing runs without exceptions, so bad JSON simply ends up as not an object. That makes a 2xx
// answer a failure; with another status only the service's own code and message are missing, and
// "HTTP 503" or the like remains as the reason.
Outcome readExchange(const HttpSocialNetwork::Exchange& exchange) {
    Outcome out;
    if (!exchange.answered) {
        out.why = exchange.problem;
        return out;
    }
    json parsed = json::parse(exchange.body, nullptr, false);
    if (exchange.status / 100 == 2) {
        if (parsed.is_object()) {
            out.ok = true;
            out.body = std::move(parsed);
        } else {
            out.why = "malformed answer: not a JSON object";
        }
        return out;
    }
    out.why = "HTTP " + std::to_string(exchange.status);
    if (!parsed.is_object()) return out;
    const auto error = parsed.find("error");
    if (error == parsed.end() || !error->is_object()) return out;
    const auto code = error->find("code");
    if (code == error->end()) return out;
    // Only numbers from 1 to StorageFailure are taken; with another one the code stays None and
    // signInErrorText() falls back to its general text.
    if (const auto value = asInt64(*code);
        value && *value > 0 && *value <= static_cast<int>(SocialError::StorageFailure))
        out.code = static_cast<SocialError>(*value);
    if (auto message = textAt(*error, "message", 4096)) out.why += " " + forLog(*message);
    return out;
}

// What the sign-in sheet shows for a failed sign-in or account.
std::string signInErrorText(const Outcome& outcome) {
    switch (outcome.code) {
        case SocialError::WrongCredentials:
            return "wrong name or password";
        case SocialError::TooManyAttempts:
            return "too many attempts, try again later";
        case SocialError::AccountTaken:
            return "that account name is taken";
        case SocialError::InvalidValue:
            return "the network does not accept that (" + outcome.why + ")";
        case SocialError::StorageFailure:
            return "the network cannot store that now, try again later";
        default:
            break;
    }
    return "the social network does not answer properly (" + outcome.why + ")";
}

}  // namespace

// ---------------------------------------------------------------- the client

HttpSocialNetwork::HttpSocialNetwork(World& world, std::string address, std::filesystem::path dataDir,
                                     std::optional<std::string> appLink)
    : HttpSocialNetwork(world, std::move(address), std::move(dataDir), std::move(appLink), Limits{}) {}

HttpSocialNetwork::HttpSocialNetwork(World& world, std::string address, std::filesystem::path dataDir,
                                     std::optional<std::string> appLink, Limits limits)
    : world_(world),
      address_(std::move(address)),
      sessionFile_(std::move(dataDir) / kSessionFile),
      launchAppLink_(std::move(appLink)),
      limits_(std::move(limits)),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      worker_(limits_) {
    // Set before restoreSession(), which asks now() whether the kept session has expired.
    if (!limits_.clock) limits_.clock = systemSeconds;
    std::ostringstream name;
    // The object's address makes the name its own, so two clients in one World do not share a
    // poller name.
    name << "social-identity-" << static_cast<const void*>(this);
    pollerName_ = name.str();
    restoreSession();
    world_.addFramePoller(pollerName_, [this] { pollIdentity(); });
}

// The order matters: first the flag turns answers already posted into no-ops, then the poller
// stops asking for tokens, and the worker is stopped while the members its answers use still
// exist.
HttpSocialNetwork::~HttpSocialNetwork() {
    alive_->store(false);
    world_.removeFramePoller(pollerName_);
    worker_.stop();
}

// Runs fn from the World's queue, and not at all once this client is gone. The posted closure can
// outlive the client whose members fn uses, so it holds a share of the flag and checks that first.
void HttpSocialNetwork::deliver(std::function<void()> fn) {
    world_.post([alive = alive_, fn = std::move(fn)] {
        if (alive->load()) fn();
    });
}

// Queues one request and sees to it that onAnswer hears of it through deliver(). A request that
// cannot be sent takes the same way, as an unanswered Exchange carrying the problem, so callers
// need no second path for errors.
void HttpSocialNetwork::enqueue(std::string method, std::string path, std::string body, bool authorized,
                                std::function<void(const Exchange&)> onAnswer) {
    Exchange refused;
    // This looks for a session, not at its expiry: one past its end is still used until
    // pollIdentity() forgets it.
    if (authorized && !session_) {
        refused.problem = "not signed in";
    } else if (!board::parseBoardAddress(address_)) {
        // Logged once, since the identity poll alone would otherwise repeat it after each retry
        // wait.
        if (!addressProblemLogged_) {
            addressProblemLogged_ = true;
            world_.log().warn("social: the service address \"" + forLog(address_) +
                              "\" is not HOST:PORT, every request fails");
        }
        refused.problem = "no usable service address";
    } else {
        const auto target = board::parseBoardAddress(address_);
        // The token is copied now, so a sign-out before the worker gets to the request does not
        // take it away.
        const std::string bearer = authorized ? session_->accessToken : std::string();
        auto prepare = [method = std::move(method), path = std::move(path), body = std::move(body),
                        bearer](httplib::Request& request) -> std::optional<std::string> {
            request.method = method;
            request.path = path;
            if (!body.empty() || method == "POST") {
                request.body = body;
                request.set_header("Content-Type", "application/json");
            }
            if (!bearer.empty()) request.set_header("Authorization", "Bearer " + bearer);
            return std::nullopt;
        };
        // onAnswer is copied here, not moved, because it is needed again below when submit()
        // refuses.
        auto answered = [this, onAnswer, bearer](http::Reply reply) {
            Exchange exchange;
            static_cast<http::Reply&>(exchange) = std::move(reply);
            // Kept with the answer so that the delivered part can compare it with the session of
            // that later moment. A 401 for a token that was replaced meanwhile leaves the new
            // session alone.
            exchange.sentToken = bearer;
            deliver([this, onAnswer, exchange = std::move(exchange)] {
                // The service refused the token this request carried: whoever holds it is signed out.
                if (exchange.answered && exchange.status == 401 && !exchange.sentToken.empty() && session_ &&
                    session_->accessToken == exchange.sentToken)
                    forgetSession("the service refused the session");
                onAnswer(exchange);
            });
        };
        if (worker_.submit(target->host, target->port, std::move(prepare), std::move(answered))) return;
        refused.problem = "too many social network requests waiting";
        world_.log().warn("social: " + refused.problem);
    }
    deliver([onAnswer = std::move(onAnswer), refused] { onAnswer(refused); });
}

// ---------------------------------------------------------------- the session

void HttpSocialNetwork::startSession(Session session) {
    // The new generation makes an identity answer still under way for the old session stale; the
    // flag and the retry time are reset so that the new session asks without waiting.
    ++sessionGeneration_;
    identity_.reset();
    identityFetching_ = false;
    identityRetryAt_ = 0;
    const json file = {{"access_token", session.accessToken},
                       {"user_id", session.userId},
                       {"expires_at", session.expiresAt}};
    std::string why;
    // Mode 0600, because the file holds the access token and just its owner may read it. If it
    // cannot be written, the session still holds for this run.
    if (!replaceFileAtomically(sessionFile_, file.dump(), 0600, &why))
        world_.log().warn("social: cannot keep the session in " + sessionFile_.string() + " (" + why +
                          "), the player signs in again next time");
    session_ = std::move(session);
}

void HttpSocialNetwork::forgetSession(std::string_view why) {
    if (session_) world_.log().info("social: nobody is signed in any more: " + std::string(why));
    session_.reset();
    identity_.reset();
    identityFetching_ = false;
    // An identity answer still under way now belongs to an earlier generation and is ignored.
    ++sessionGeneration_;
    std::error_code ec;
    // A file that is not there is no error for std::filesystem::remove, so forgetting twice logs
    // no warning.
    std::filesystem::remove(sessionFile_, ec);
    if (ec) world_.log().warn("social: cannot remove " + sessionFile_.string() + ": " + ec.message());
}

// Takes over the session of an earlier run if the file is small enough, has the expected fields
// and has not expired. Otherwise the file is removed, so that the next start does not trip over it
// again.
void HttpSocialNetwork::restoreSession() {
    std::error_code ec;
    if (!std::filesystem::exists(sessionFile_, ec)) return;
    std::string why;
    Session session;
    const auto size = std::filesystem::file_size(sessionFile_, ec);
    if (ec || size > kMaxSessionFileBytes) {
        why = "unreadable or too large";
    } else {
        std::ifstream in(sessionFile_, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const json parsed = json::parse(text, nullptr, false);
        const auto token = parsed.is_object() ? textAt(parsed, "access_token", kMaxTokenBytes) : std::nullopt;
        const auto user = parsed.is_object() ? textAt(parsed, "user_id", 16) : std::nullopt;
        const auto expires = int64At(parsed, "expires_at");
        if (!token || !isToken(*token) || !user || !isUserId(*user) || !expires)
            why = "not a session";
        else if (*expires <= now())
            why = "expired";
        else
            session = Session{*token, *user, *expires};
    }
    if (!why.empty()) {
        world_.log().info("social: the kept session is " + why + ", nobody is signed in");
        std::filesystem::remove(sessionFile_, ec);
        return;
    }
    world_.log().info("social: signed in as " + session.userId + " from the kept session");
    session_ = std::move(session);
    ++sessionGeneration_;
    // The first identity token (asked for on the next frame) tells whether the service still
    // knows this session.
}

// False from the second of expires_at on, even before pollIdentity() has removed the session.
bool HttpSocialNetwork::isLoggedIn() const {
    return session_ && now() < session_->expiresAt;
}

std::string HttpSocialNetwork::userId() const {
    return isLoggedIn() ? session_->userId : std::string();
}

// Empty when there is no valid token at this moment. Nothing here waits for a fetch, so the caller
// has to ask again later.
std::string HttpSocialNetwork::identityToken() const {
    if (!isLoggedIn() || !identity_ || now() >= identity_->expiresAt) return {};
    return identity_->token;
}

// Runs as a frame poller, so it returns early in the usual case: one fetch at a time is under way,
// and a failed one is not repeated before identityRetryAt_. A token in use stays available while
// its replacement is fetched.
void HttpSocialNetwork::pollIdentity() {
    if (!session_ || identityFetching_) return;
    const std::int64_t time = now();
    if (time >= session_->expiresAt) {
        forgetSession("the session expired");
        return;
    }
    if (identity_ && time < identity_->refreshAt) return;
    if (time < identityRetryAt_) return;
    identityFetching_ = true;
    const std::uint64_t generation = sessionGeneration_;
    enqueue("POST", std::string(kIdentityTokensPath), "{}", true,
            [this, generation](const Exchange& exchange) {
                // A newer session may have a fetch of its own under way, so a stale answer must
                // leave identityFetching_ alone.
                if (generation != sessionGeneration_) return;  // signed out or in again meanwhile
                identityFetching_ = false;
                const std::int64_t at = now();
                std::string why;
                try {
                    Outcome outcome = readExchange(exchange);
                    if (outcome.ok) {
                        const auto token = textAt(outcome.body, "token", kMaxTokenBytes);
                        const auto expires = int64At(outcome.body, "expires_at");
                        if (!token || !isToken(*token) || !expires || *expires <= at) {
                            why = "malformed answer";
                        } else {
                            // The refresh comes before the expiry by the configured margin, but by
                            // no more than half the lifetime. With a margin of 60, a token
                            // received at 1000 and valid until 4600 is refreshed at 4540. One
                            // valid until 1050 gets a margin of 25 and is refreshed at 1025; the
                            // full 60 would give 990, already past, and a new fetch right away.
                            const std::int64_t margin =
                                std::min(limits_.identityRefreshMarginSeconds, (*expires - at) / 2);
                            identity_ = Identity{*token, *expires, *expires - margin};
                            return;
                        }
                    } else {
                        why = outcome.why;
                    }
                } catch (...) {
                    why = "malformed answer";
                }
                // Reached by refused, failed and malformed answers alike. An earlier identity
                // token is kept, and identityToken() hands it out until it expires.
                identityRetryAt_ = at + limits_.identityRetrySeconds;
                if (session_) world_.log().info("social: no identity token this time: " + why);
            });
}

// Asks for the service's health without needing a session. done runs whether or not the service is
// healthy; initialized_ carries the result.
void HttpSocialNetwork::init(std::function<void()> done) {
    enqueue("GET", std::string(kHealthPath), {}, false,
            [this, done = std::move(done)](const Exchange& exchange) {
                bool healthy = false;
                try {
                    const Outcome outcome = readExchange(exchange);
                    healthy =
                        outcome.ok && textAt(outcome.body, "status", 16) == std::optional<std::string>("ok");
                } catch (...) {
                }
                initialized_ = healthy;
                if (!healthy)
                    world_.log().info("social: the service at " + address_ + " does not answer its health");
                if (done) done();
            });
}

// The sheet is handed this client and takes over done; no request is sent here.
void HttpSocialNetwork::logIn(std::function<void(const zc::SignInResult&)> done) {
    showSignInSheet(world_, *this, std::move(done));
}

void HttpSocialNetwork::signOut() {
    if (!session_) return;
    // Queued with the token before it is forgotten; the answer matters to nobody.
    enqueue("DELETE", std::string(kCurrentSessionPath), {}, true, [this](const Exchange& exchange) {
        const Outcome outcome = readExchange(exchange);
        if (!outcome.ok)
            world_.log().info("social: the service did not confirm the sign-out: " + outcome.why);
    });
    // The sign-out does not wait for the service: the session is gone here even when the request
    // fails.
    forgetSession("signed out");
}

// A usable answer has a token, a user id and an expiry in the future. A 2xx answer lacking one of
// them counts as a failure and leaves the present session as it was.
void HttpSocialNetwork::signIn(const zc::Credentials& credentials,
                               std::function<void(const zc::SignInResult&)> done) {
    const json body = {{"account", credentials.account}, {"password", credentials.password}};
    enqueue(
        "POST", std::string(kSessionsPath), dumpBody(body), false,
        [this, done = std::move(done)](const Exchange& exchange) {
            zc::SignInResult result;
            try {
                Outcome outcome = readExchange(exchange);
                if (outcome.ok) {
                    const auto token = textAt(outcome.body, "access_token", kMaxTokenBytes);
                    const auto user = textAt(outcome.body, "user_id", 16);
                    const auto expires = int64At(outcome.body, "expires_at");
                    if (token && isToken(*token) && user && isUserId(*user) && expires && *expires > now()) {
                        // The session is in place before done runs, so the callback can already
                        // use isLoggedIn() and userId().
                        startSession(Session{*token, *user, *expires});
                        world_.log().info("social: signed in as " + *user);
                        if (done) done(result);
                        return;
                    }
                    outcome.ok = false;
                    outcome.why = "malformed answer";
                }
                result.error = true;
                result.errorText = signInErrorText(outcome);
            } catch (...) {
                result.error = true;
                result.errorText = "the social network does not answer properly (malformed answer)";
            }
            world_.log().info("social: sign-in failed: " + result.errorText);
            if (done) done(result);
        });
}

// Makes the account and then signs in with the same credentials, since only a user id is read from
// this answer. On failure done is called from here, otherwise it is passed on to signIn().
void HttpSocialNetwork::createAccount(const zc::NewAccount& account,
                                      std::function<void(const zc::SignInResult&)> done) {
    // Checked before the base64 step, which makes the data a third larger: 3000 bytes become 4000
    // characters.
    if (account.picturePng.size() > kMaxPictureBytes) {
        deliver([done = std::move(done)] {
            if (done) done(zc::SignInResult{true, false, "the picture is too large"});
        });
        return;
    }
    json body = {
        {"account", account.account}, {"password", account.password}, {"first_name", account.firstName}};
    if (!account.picturePng.empty()) body["picture"] = base64(account.picturePng);
    const zc::Credentials credentials{account.account, account.password};
    enqueue("POST", std::string(kAccountsPath), dumpBody(body), false,
            [this, credentials, done = std::move(done)](const Exchange& exchange) mutable {
                Outcome outcome;
                try {
                    outcome = readExchange(exchange);
                    const auto user = outcome.ok ? textAt(outcome.body, "user_id", 16) : std::nullopt;
                    if (outcome.ok && !(user && isUserId(*user))) {
                        outcome.ok = false;
                        outcome.why = "malformed answer";
                    }
                } catch (...) {
                    // Starts from an empty Outcome, so an ok set before the exception cannot count
                    // as a success.
                    outcome = Outcome{};
                    outcome.why = "malformed answer";
                }
                if (outcome.ok) {
                    signIn(credentials, std::move(done));
                    return;
                }
                zc::SignInResult result{true, false, signInErrorText(outcome)};
                world_.log().info("social: the account was not made: " + result.errorText);
                if (done) done(result);
            });
}

// ---------------------------------------------------------------- the graph and sharing

void HttpSocialNetwork::graphRequest(const std::string& asked, const std::string& method,
                                     std::function<void(const zc::GraphResult&)> callback) {
    // The game writes a graph path with or without its leading '/' ("me/picture?...",
    // "/REQUEST_USER"), as a social SDK takes both; the service's route adds its own.
    const std::string path = !asked.empty() && asked.front() == '/' ? asked.substr(1) : asked;
    // Answers through deliver() as a sent request would, so the caller meets the same order of
    // events in both cases.
    const auto fail = [this](std::function<void(const zc::GraphResult&)> cb, std::string why) {
        deliver([cb = std::move(cb), why = std::move(why)] {
            zc::GraphResult result;
            result.error = true;
            result.errorText = why;
            if (cb) cb(result);
        });
    };
    if (method != "GET" && method != "DELETE") return fail(std::move(callback), "unsupported method");
    // One leading '/' was taken off above; a second one, as in "//me", makes the path unusable.
    bool pathUsable = !path.empty() && path.size() <= kMaxGraphPathBytes && path.front() != '/';
    // A space or a line break would end the path early in the HTTP request line.
    for (char c : path)
        if (c <= 0x20 || c == 0x7f) pathUsable = false;
    if (!pathUsable) return fail(std::move(callback), "not a graph path");
    // enqueue() tests for a session alone; this also refuses one that has expired.
    if (!isLoggedIn()) return fail(std::move(callback), "not signed in");
    enqueue(method, std::string(kGraphPrefix) + path, {}, true,
            [this, path, method, callback = std::move(callback)](const Exchange& exchange) {
                zc::GraphResult result;
                try {
                    const Outcome outcome = readExchange(exchange);
                    if (outcome.ok) {
                        // The body is passed on unchanged; all that was checked is that it is a
                        // JSON object.
                        result.rawJson = exchange.body;
                    } else {
                        result.error = true;
                        result.errorText = outcome.why;
                    }
                } catch (...) {
                    result.error = true;
                    result.errorText = "malformed answer";
                }
                if (result.error)
                    world_.log().info("social: graph " + method + " " + forLog(path) +
                                      " failed: " + result.errorText);
                if (callback) callback(result);
            });
}

void HttpSocialNetwork::appRequest(const zc::AppRequestContent& content,
                                   std::function<void(const zc::AppRequestResult&)> done) {
    // Recipients named by the caller skip the picker. Otherwise the way leads through friends()
    // and the picker to sendAppRequest(), with content copied along because the caller's object
    // may be gone by then.
    if (!content.recipients.empty()) return sendAppRequest(content, std::move(done));
    // The player picks the recipients among the friends first.
    friends([this, content = zc::AppRequestContent(content),
             done = std::move(done)](const zc::FriendsResult& found) mutable {
        if (found.error) {
            zc::AppRequestResult result;
            result.error = true;
            result.errorText = found.errorText;
            if (done) done(result);
            return;
        }
        showFriendPicker(world_, found.friends, content.maxRecipients,
                         [this, alive = alive_, content,
                          done = std::move(done)](std::optional<std::vector<std::string>> chosen) mutable {
                             // The picker is part of the World's scene and can outlive this
                             // client, so the flag is checked before a member is touched. done is
                             // not called in that case.
                             if (!alive->load()) return;
                             // Closing the picker gives nothing, which is reported as a cancel and
                             // not as an error.
                             if (!chosen || chosen->empty()) {
                                 zc::AppRequestResult result;
                                 result.cancelled = true;
                                 if (done) done(result);
                                 return;
                             }
                             content.recipients = std::move(*chosen);
                             sendAppRequest(content, std::move(done));
                         });
    });
}

void HttpSocialNetwork::sendAppRequest(const zc::AppRequestContent& content,
                                       std::function<void(const zc::AppRequestResult&)> done) {
    // A maxRecipients of 0 or less falls back to kMaxRecipients.
    const std::size_t limit = content.maxRecipients > 0 ? static_cast<std::size_t>(content.maxRecipients)
                                                        : static_cast<std::size_t>(kMaxRecipients);
    if (content.recipients.size() > limit) {
        deliver([done = std::move(done)] {
            zc::AppRequestResult result;
            result.error = true;
            result.errorText = "too many recipients";
            if (done) done(result);
        });
        return;
    }
    json body = {{"message", content.message},
                 {"title", content.title},
                 {"data", content.data},
                 {"max_recipients", content.maxRecipients},
                 {"to", content.recipients}};
    enqueue("POST", std::string(kRequestsPath), dumpBody(body), true,
            [this, done = std::move(done)](const Exchange& exchange) {
                zc::AppRequestResult result;
                try {
                    const Outcome outcome = readExchange(exchange);
                    if (outcome.ok) {
                        const auto id = textAt(outcome.body, "request", 16);
                        // An id of 13 characters and a comma make 14, so the limit has room for
                        // kMaxRecipients ids.
                        const auto to =
                            textAt(outcome.body, "to", static_cast<std::size_t>(kMaxRecipients) * 14);
                        bool toUsable = to && !to->empty();
                        if (toUsable) {
                            std::string_view rest = *to;
                            // Walks the comma-separated ids. In "u000000000001,u000000000002" the
                            // first comma is at 13, remove_prefix(14) leaves the second id, and
                            // with no further comma the loop ends after it. An empty piece, as
                            // after a trailing comma, makes the whole list unusable.
                            for (;;) {
                                const auto comma = rest.find(',');
                                if (!isUserId(rest.substr(0, comma))) toUsable = false;
                                if (comma == std::string_view::npos) break;
                                rest.remove_prefix(comma + 1);
                            }
                        }
                        if (id && isRequestId(*id) && toUsable) {
                            result.requestId = *id;
                            result.to = *to;
                            result.rawJson = exchange.body;
                        } else {
                            result.error = true;
                            result.errorText = "malformed answer";
                        }
                    } else {
                        result.error = true;
                        result.errorText = outcome.why;
                    }
                } catch (...) {
                    // A fresh result, so no half-filled fields reach the caller beside the error.
                    result = zc::AppRequestResult{};
                    result.error = true;
                    result.errorText = "malformed answer";
                }
                if (result.error) world_.log().info("social: the app request failed: " + result.errorText);
                if (done) done(result);
            });
}

void HttpSocialNetwork::shareLink(const zc::ShareLinkContent& content,
                                  std::function<void(const zc::ShareLinkResult&)> done) {
    const json body = {{"link", content.link},
                       {"title", content.title},
                       {"description", content.description},
                       {"picture", content.pictureLink}};
    enqueue("POST", std::string(kSharesPath), dumpBody(body), true,
            [this, done = std::move(done)](const Exchange& exchange) {
                zc::ShareLinkResult result;
                try {
                    const Outcome outcome = readExchange(exchange);
                    const auto posted = outcome.ok ? outcome.body.find("posted") : outcome.body.end();
                    // posted may be false in a good answer, which is a result and not an error. An
                    // answer without a boolean there is malformed.
                    if (outcome.ok && posted != outcome.body.end() && posted->is_boolean()) {
                        result.posted = posted->get<bool>();
                        result.rawJson = exchange.body;
                    } else {
                        result.error = true;
                        result.errorText = outcome.ok ? "malformed answer" : outcome.why;
                    }
                } catch (...) {
                    result = zc::ShareLinkResult{};
                    result.error = true;
                    result.errorText = "malformed answer";
                }
                if (result.error) world_.log().info("social: the share failed: " + result.errorText);
                if (done) done(result);
            });
}

// Answers with a link or an empty string: no link, nobody signed in and a failed request all look
// the same to done.
void HttpSocialNetwork::appLink(std::function<void(const std::string& url)> done) {
    // The command line's link belongs to this launch: it is answered once.
    if (launchAppLink_) {
        deliver([done = std::move(done), url = *launchAppLink_] {
            if (done) done(url);
        });
        // The closure above holds its own copy of the link. From the next call on, the service is
        // asked instead.
        launchAppLink_.reset();
        return;
    }
    if (!isLoggedIn()) {
        deliver([done = std::move(done)] {
            if (done) done(std::string());
        });
        return;
    }
    enqueue("GET", std::string(kAppLinkPath), {}, true,
            [this, done = std::move(done)](const Exchange& exchange) {
                std::string url;
                try {
                    const Outcome outcome = readExchange(exchange);
                    // An empty url is accepted as an answer without a link; any other has to start
                    // with kAppLinkScheme.
                    const auto text = outcome.ok ? textAt(outcome.body, "url", kMaxLinkBytes) : std::nullopt;
                    if (text && (text->empty() || std::string_view(*text).starts_with(kAppLinkScheme)))
                        url = *text;
                    else
                        world_.log().info("social: no app link: " +
                                          (outcome.ok ? std::string("malformed answer") : outcome.why));
                } catch (...) {
                    url.clear();
                }
                if (done) done(url);
            });
}

void HttpSocialNetwork::friends(std::function<void(const zc::FriendsResult&)> done) {
    enqueue(
        "GET", std::string(kFriendsPath), {}, true, [this, done = std::move(done)](const Exchange& exchange) {
            zc::FriendsResult result;
            try {
                const Outcome outcome = readExchange(exchange);
                std::string why = outcome.why;
                if (outcome.ok) {
                    const auto data = outcome.body.find("data");
                    // The count is checked before an entry is read, so an overlong list is refused
                    // without going through it.
                    if (data == outcome.body.end() || !data->is_array() || data->size() > kMaxFriendsListed) {
                        why = "malformed answer";
                    } else {
                        // One bad entry fails the whole list rather than listing someone who is not there.
                        for (const json& entry : *data) {
                            const auto id = entry.is_object() ? textAt(entry, "id", 16) : std::nullopt;
                            const auto name = entry.is_object()
                                                  ? textAt(entry, "first_name", kMaxFirstNameBytes)
                                                  : std::nullopt;
                            if (!id || !isUserId(*id) || !name) {
                                why = "malformed answer";
                                // Entries read before the bad one are dropped too, so an error
                                // does not come with a partial list.
                                result.friends.clear();
                                break;
                            }
                            result.friends.push_back(zc::Friend{*id, *name});
                        }
                        // why doubles as the mark of success: it is empty after a good 2xx answer
                        // and filled by the checks above.
                        if (why.empty()) {
                            if (done) done(result);
                            return;
                        }
                    }
                }
                result.error = true;
                result.errorText = why;
            } catch (...) {
                result = zc::FriendsResult{};
                result.error = true;
                result.errorText = "malformed answer";
            }
            world_.log().info("social: no friends list: " + result.errorText);
            if (done) done(result);
        });
}

}  // namespace zc::social
