/*
 * Turns the service's results into JSON text for its answers. Each encoder builds a small object
 * and passes it through text, the one place where JSON becomes a string, so the output form and
 * the handling of bad UTF-8 are the same throughout.
 */
#include "services/socialnet/SocialAnswerEncode.h"

#include <ctime>

#include <nlohmann/json.hpp>

namespace zc::social {
namespace {

using nlohmann::json;

// Everything stored was checked as UTF-8 on the way in; replacing is the net under that check.
std::string text(const json& answer) {
    // An indent of -1 gives compact output on one line, and false leaves non-ASCII characters
    // unescaped. With replace, an invalid byte becomes U+FFFD where the default handler would
    // throw.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The graph's time form, "2027-01-03T16:31:15+0000".
std::string graphTime(std::int64_t seconds) {
    const std::time_t at = std::time_t(seconds);
    std::tm tm{};
    // Converts to UTC, which the fixed +0000 in the format relies on, and fills a local struct,
    // not the static one gmtime shares. Zero seconds gives "1970-01-01T00:00:00+0000", 24
    // characters that fit the buffer with their terminator.
    gmtime_r(&at, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%S+0000", &tm);
    return out;
}

std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    // The comma goes in front of an id once something is already there: "7" and "9" give "7,9",
    // and an empty list gives an empty string.
    for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}

}  // namespace

std::string encodeRefusal(SocialError error, std::string_view message) {
    return text(json{{"error",
                      {{"code", static_cast<int>(error)},
                       {"type", std::string(socialErrorName(error))},
                       {"message", std::string(message)}}}});
}

std::string encodeHealth() {
    return text(json{{"status", "ok"}});
}
std::string encodeSuccess() {
    return text(json{{"success", true}});
}
std::string encodeUserId(const std::string& userId) {
    return text(json{{"user_id", userId}});
}

std::string encodeSession(const std::string& accessToken, const std::string& userId, std::int64_t expiresAt) {
    return text(json{{"access_token", accessToken}, {"user_id", userId}, {"expires_at", expiresAt}});
}

std::string encodeMe(const UserProfile& user) {
    return text(json{{"id", user.userId}, {"first_name", user.firstName}});
}

std::string encodePicture(const UserProfile& user, const std::string& url) {
    // The url is sent even when the user has no picture; the sizes are then 0 and is_silhouette is
    // true.
    return text(json{{"data",
                      {{"url", url},
                       {"width", user.hasPicture ? user.pictureWidth : 0},
                       {"height", user.hasPicture ? user.pictureHeight : 0},
                       {"is_silhouette", !user.hasPicture}}}});
}

std::string encodeAppRequest(const AppRequest& request, const std::string& recipient) {
    // The id joins request and recipient, so one request sent to several people has a different id
    // for each: request "12" to user "7" becomes "12_7".
    return text(json{{"id", request.requestId + "_" + recipient},
                     {"message", request.message},
                     {"title", request.title},
                     {"data", request.data},
                     {"from", {{"id", request.fromUserId}, {"name", request.fromName}}},
                     {"created_time", graphTime(request.createdAt)}});
}

std::string encodeRequestSent(const std::string& requestId, const std::vector<std::string>& to) {
    return text(json{{"request", requestId}, {"to", joined(to)}});
}

std::string encodeAppLink(const std::string& url) {
    return text(json{{"url", url}});
}
std::string encodeShare(const std::string& shareId) {
    return text(json{{"id", shareId}, {"posted", true}});
}

std::string encodeFriends(const std::vector<UserProfile>& users) {
    // Starts as an explicit array, so an empty list encodes as [] and not null.
    json data = json::array();
    for (const auto& user : users) data.push_back({{"id", user.userId}, {"first_name", user.firstName}});
    return text(json{{"data", std::move(data)}});
}

std::string encodeIdentityToken(const std::string& token, std::int64_t expiresAt) {
    return text(json{{"token", token}, {"expires_at", expiresAt}});
}

}  // namespace zc::social
