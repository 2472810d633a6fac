#include "services/leaderboard/HttpLeaderboardClient.h"

#include <httplib.h>

#include <cctype>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/World.h"
#include "services/http/JsonFields.h"
#include "services/http/LogText.h"
#include "services/http/RequestWorker.h"
#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/RequestSignature.h"

namespace zc::board {

using http::asInt64;
using http::dumpBody;
using http::int64At;
using nlohmann::json;

namespace {

using http::forLog;

// What a log line keeps of a service's error message.

LeaderboardAnswer failure(BoardError code, std::string message) {
    return LeaderboardAnswer{false, static_cast<int>(code), std::move(message)};
}

// ---------------------------------------------------------------- decoding

// The answer's {"success", "errorcode", "errormessage"}, all three present and of their types, and
// consistent (a success has no error code). Sets why and answers nothing otherwise.
std::optional<LeaderboardAnswer> decodeEnvelope(const json& answer, std::string& why) {
    if (!answer.is_object()) {
        why = "the answer is not a JSON object";
        return std::nullopt;
    }
    const auto success = answer.find("success");
    const auto code = answer.find("errorcode");
    const auto message = answer.find("errormessage");
    if (success == answer.end() || !success->is_boolean()) {
        why = "\"success\" is missing or not a bool";
        return std::nullopt;
    }
    std::optional<std::int64_t> codeValue = code == answer.end() ? std::nullopt : asInt64(*code);
    if (!codeValue || *codeValue < std::numeric_limits<int>::min() ||
        *codeValue > std::numeric_limits<int>::max()) {
        why = "\"errorcode\" is missing or not an integer";
        return std::nullopt;
    }
    if (message == answer.end() || !message->is_string()) {
        why = "\"errormessage\" is missing or not text";
        return std::nullopt;
    }
    const bool ok = success->get<bool>();
    if (ok == (*codeValue != 0)) {
        why = "\"success\" and \"errorcode\" disagree";
        return std::nullopt;
    }
    return LeaderboardAnswer{ok, static_cast<int>(*codeValue), message->get<std::string>()};
}

bool textField(const json& object, const char* key, bool required, std::size_t maxBytes, std::string& out,
               std::string& why) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) why = std::string("\"") + key + "\" is missing";
        return !required;
    }
    if (!it->is_string()) {
        why = std::string("\"") + key + "\" is not text";
        return false;
    }
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > maxBytes) {
        why = std::string("\"") + key + "\" is too long";
        return false;
    }
    out = text;
    return true;
}

bool integerField(const json& object, const char* key, bool required, std::int64_t& out, std::string& why) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) why = std::string("\"") + key + "\" is missing";
        return !required;
    }
    const auto value = asInt64(*it);
    if (!value) {
        why = std::string("\"") + key + "\" is not a 64-bit integer";
        return false;
    }
    out = *value;
    return true;
}

// A record: "playername", "playerid" and "points" required; "table", "source", "fields", "rank" and
// "savedat" checked when present; other keys are left for newer services.
std::optional<LeaderboardRecord> decodeRecord(const json& value, std::string& why) {
    if (!value.is_object()) {
        why = "a record is not an object";
        return std::nullopt;
    }
    LeaderboardRecord record;
    std::int64_t savedAt = 0;
    if (!textField(value, "playername", true, kMaxNameBytes, record.playerName, why) ||
        !textField(value, "playerid", true, kMaxIdBytes, record.playerId, why) ||
        !integerField(value, "points", true, record.points, why) ||
        !textField(value, "table", false, kMaxIdBytes, record.table, why) ||
        !textField(value, "source", false, kMaxIdBytes, record.source, why) ||
        !integerField(value, "rank", false, record.rank, why) ||
        !integerField(value, "savedat", false, savedAt, why))
        return std::nullopt;
    if (record.rank < 0) {
        why = "\"rank\" is negative";
        return std::nullopt;
    }
    if (const auto fields = value.find("fields"); fields != value.end()) {
        if (!fields->is_object() || fields->size() > kMaxFields) {
            why = "\"fields\" is not an object of at most " + std::to_string(kMaxFields) + " entries";
            return std::nullopt;
        }
        for (const auto& [key, text] : fields->items()) {
            if (!text.is_string() || key.size() > kMaxFieldKeyBytes ||
                text.get_ref<const std::string&>().size() > kMaxFieldValueBytes) {
                why = "a field is not short text";
                return std::nullopt;
            }
            record.fields.emplace(key, text.get<std::string>());
        }
    }
    return record;
}

}  // namespace

// ---------------------------------------------------------------- configuration

std::optional<HostAndPort> parseBoardAddress(std::string_view address) {
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view host = address.substr(0, colon);
    const std::string_view portText = address.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        host = host.substr(1, host.size() - 2);
        for (char c : host)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':') return std::nullopt;
    } else {
        for (char c : host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return std::nullopt;
    }
    if (portText.empty() || portText.size() > 5) return std::nullopt;
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
        return std::nullopt;
    return HostAndPort{std::string(host), static_cast<std::uint16_t>(port)};
}

std::optional<std::string> boardConfigProblem(const BoardClientConfig& config) {
    if (!isHexOfLength(config.publicKey, 32)) return "the public key is not 32 hexadecimal characters";
    if (!isHexOfLength(config.privateKey, 32)) return "the private key is not 32 hexadecimal characters";
    if (!parseBoardAddress(config.address))
        return "the address \"" + forLog(config.address) + "\" is not HOST:PORT";
    return std::nullopt;
}

// ---------------------------------------------------------------- the client

struct HttpLeaderboardClient::Exchange : http::Reply {
    bool logged = false;  // refused before sending, and logged then
};

HttpLeaderboardClient::HttpLeaderboardClient(World& world, BoardClientConfig config)
    : HttpLeaderboardClient(world, std::move(config), Limits{}) {}

HttpLeaderboardClient::HttpLeaderboardClient(World& world, BoardClientConfig config, Limits limits)
    : world_(world), limits_(limits), alive_(std::make_shared<std::atomic<bool>>(true)), worker_(limits_) {
    configure(std::move(config));
}

HttpLeaderboardClient::~HttpLeaderboardClient() {
    alive_->store(false);
    worker_.stop();
}

void HttpLeaderboardClient::configure(BoardClientConfig config) {
    config.publicKey = asciiLowered(config.publicKey);  // the wire wants it in lower case
    config_ = std::move(config);
    configProblem_ = boardConfigProblem(config_);
}

void HttpLeaderboardClient::init(const std::string& publicKey, const std::string& privateKey,
                                 const std::string& address) {
    BoardClientConfig next = config_;
    if (!publicKey.empty()) next.publicKey = publicKey;
    if (!privateKey.empty()) next.privateKey = privateKey;
    if (!address.empty()) next.address = address;
    configure(std::move(next));
}

void HttpLeaderboardClient::deliver(std::function<void()> fn) {
    world_.post([alive = alive_, fn = std::move(fn)] {
        if (alive->load()) fn();
    });
}

void HttpLeaderboardClient::enqueue(std::string path, std::string body,
                                    std::function<void(const Exchange&)> finish) {
    Exchange refused;
    if (configProblem_) {
        if (!configProblemLogged_) {
            configProblemLogged_ = true;
            world_.log().warn("leaderboard: every request fails until it is configured: " + *configProblem_);
        }
        refused.problem = "the leaderboard client is not configured";
        refused.logged = true;
    } else {
        const HostAndPort target = *parseBoardAddress(config_.address);
        // Signed on the worker, just before it goes, so the time stamp is the sending time.
        auto prepare = [publicKey = config_.publicKey, privateKey = config_.privateKey, path,
                        body = std::move(body)](httplib::Request& request) -> std::optional<std::string> {
            const std::string timestamp =
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
            const std::string nonce = randomNonce();
            const auto signature = signRequest(privateKey, "POST", path, timestamp, nonce, body);
            if (!signature) return "the request cannot be signed";
            request.method = "POST";
            request.path = path;
            request.body = body;
            request.set_header("Content-Type", "application/json");
            request.set_header(std::string(kGameHeader), publicKey);
            request.set_header(std::string(kTimestampHeader), timestamp);
            request.set_header(std::string(kNonceHeader), nonce);
            request.set_header(std::string(kSignatureHeader), *signature);
            return std::nullopt;
        };
        auto answered = [finish](http::Reply reply) {
            Exchange exchange;
            static_cast<http::Reply&>(exchange) = std::move(reply);
            finish(exchange);
        };
        if (worker_.submit(target.host, target.port, std::move(prepare), std::move(answered))) return;
        refused.problem = "too many leaderboard requests waiting";
        refused.logged = true;
        world_.log().warn("leaderboard: " + refused.problem + ", " + path + " not sent");
    }
    // Decoded here but delivered through the World like any answer: never inside the call.
    finish(refused);
}

namespace {

// Text that is not UTF-8 (a name typed on some odd keyboard) cannot go into JSON as it is: it is
// sent with U+FFFD in its place rather than throwing, and the service judges the result.

// The answer of one exchange: the parsed body and its envelope, or a failure saying why not.
struct Decoded {
    LeaderboardAnswer response;
    json body;  // the parsed answer, when response.success
};

Decoded decodeExchange(bool answered, int status, const std::string& body, const std::string& problem) {
    Decoded out;
    if (!answered) {
        out.response = failure(BoardError::Transport, problem);
        return out;
    }
    json parsed = json::parse(body, nullptr, false);
    std::string why;
    std::optional<LeaderboardAnswer> envelope;
    if (parsed.is_discarded())
        why = "the answer is not JSON";
    else
        envelope = decodeEnvelope(parsed, why);
    if (!envelope) {
        const std::string http = "HTTP " + std::to_string(status);
        out.response = failure(BoardError::Transport, status / 100 == 2 ? "malformed answer: " + why : http);
        return out;
    }
    // A refusal is the service's word whatever the status; a success must come with a 2xx.
    if (envelope->success && status / 100 != 2) {
        out.response = failure(BoardError::Transport, "HTTP " + std::to_string(status) + " with a success");
        return out;
    }
    out.response = std::move(*envelope);
    if (out.response.success) out.body = std::move(parsed);
    return out;
}

}  // namespace

void HttpLeaderboardClient::list(const LeaderboardQuery& query,
                                 std::function<void(const LeaderboardList&)> answer) {
    json body = json::object();
    if (query.table) body["table"] = *query.table;
    if (query.playerId) body["playerid"] = *query.playerId;
    if (query.mode) body["mode"] = *query.mode;
    if (query.page) body["page"] = *query.page;
    if (query.perPage) body["perpage"] = *query.perPage;
    if (query.highest) body["highest"] = *query.highest;
    if (query.source) body["source"] = *query.source;
    World* world = &world_;
    auto done = [this, world, answer = std::move(answer)](const Exchange& exchange) {
        LeaderboardList result;
        try {
            Decoded decoded =
                decodeExchange(exchange.answered, exchange.status, exchange.body, exchange.problem);
            result.response = decoded.response;
            if (result.response.success) {
                std::string why;
                const json& answerBody = decoded.body;
                const auto scores = answerBody.find("scores");
                std::optional<std::int64_t> count = int64At(answerBody, "total");
                if (scores == answerBody.end() || !scores->is_array())
                    why = "\"scores\" is missing or not a list";
                else if (!count || *count < 0)
                    why = "\"total\" is missing or not a count";
                else {
                    result.total = *count;
                    for (const json& item : *scores) {
                        auto record = decodeRecord(item, why);
                        if (!record) break;
                        result.records.push_back(std::move(*record));
                    }
                }
                if (!why.empty()) {
                    result.records.clear();
                    result.total = 0;
                    result.response = failure(BoardError::Transport, "malformed answer: " + why);
                }
            }
        } catch (...) {
            result = LeaderboardList{};
            result.response = failure(BoardError::Transport, "malformed answer");
        }
        deliver([world, answer, result, quiet = exchange.logged] {
            if (!result.response.success && !quiet)
                world->log().info("leaderboard list failed: " + std::to_string(result.response.errorCode) +
                                  " " + forLog(result.response.errorMessage));
            answer(result);
        });
    };
    enqueue(std::string(kListPath), dumpBody(body), std::move(done));
}

void HttpLeaderboardClient::playerRank(const LeaderboardQuery& query,
                                       std::function<void(const LeaderboardRank&)> answer) {
    json body = json::object();
    if (query.table) body["table"] = *query.table;
    if (query.playerId) body["playerid"] = *query.playerId;
    if (query.mode) body["mode"] = *query.mode;
    if (query.highest) body["highest"] = *query.highest;
    if (query.source) body["source"] = *query.source;
    World* world = &world_;
    auto done = [this, world, answer = std::move(answer)](const Exchange& exchange) {
        LeaderboardRank result;
        try {
            Decoded decoded =
                decodeExchange(exchange.answered, exchange.status, exchange.body, exchange.problem);
            result.response = decoded.response;
            if (result.response.success) {
                std::string why = "\"score\" is missing";
                std::optional<LeaderboardRecord> record;
                const json& answerBody = decoded.body;
                if (const auto score = answerBody.find("score"); score != answerBody.end())
                    record = decodeRecord(*score, why);
                if (record)
                    result.record = std::move(*record);
                else
                    result.response = failure(BoardError::Transport, "malformed answer: " + why);
            }
        } catch (...) {
            result = LeaderboardRank{};
            result.response = failure(BoardError::Transport, "malformed answer");
        }
        deliver([world, answer, result, quiet = exchange.logged] {
            if (!result.response.success && !quiet)
                world->log().info("leaderboard rank failed: " + std::to_string(result.response.errorCode) +
                                  " " + forLog(result.response.errorMessage));
            answer(result);
        });
    };
    enqueue(std::string(kRankPath), dumpBody(body), std::move(done));
}

void HttpLeaderboardClient::save(const LeaderboardRecord& record, const std::string& identityToken,
                                 std::function<void(const LeaderboardAnswer&)> answer) {
    json fields = json::object();
    for (const auto& [key, value] : record.fields) fields[key] = value;
    json body = {{"score",
                  {{"playername", record.playerName},
                   {"playerid", record.playerId},
                   {"points", record.points},
                   {"table", record.table},
                   {"source", record.source},
                   {"fields", std::move(fields)}}},
                 {"identity", identityToken}};
    std::string text = dumpBody(body);
    World* world = &world_;
    auto done = [this, world, answer = std::move(answer)](const Exchange& exchange) {
        LeaderboardAnswer result;
        try {
            result =
                decodeExchange(exchange.answered, exchange.status, exchange.body, exchange.problem).response;
        } catch (...) {
            result = failure(BoardError::Transport, "malformed answer");
        }
        deliver([world, answer, result, quiet = exchange.logged] {
            if (!result.success && !quiet)
                world->log().info("leaderboard save failed: " + std::to_string(result.errorCode) + " " +
                                  forLog(result.errorMessage));
            answer(result);
        });
    };
    enqueue(std::string(kSavePath), std::move(text), std::move(done));
}

}  // namespace zc::board
