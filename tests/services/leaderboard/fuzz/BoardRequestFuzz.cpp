// The leaderboard's request handling under arbitrary input: the body decoders and the UTF-8 check
// on their own, then BoardService::handle on a real SQLite store, once with the fuzzed headers as
// they are and once signed by the harness, so the input reaches decoding and the store past the
// signature check. Any broken invariant aborts with a line saying which (the fuzzer keeps the input).
//
// Input layout (BoardRequestFuzzInput.h): one flag byte, then newline-separated method, path,
// game, timestamp, nonce and signature, then the body (the rest, newlines and all).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/leaderboard/BoardRequestDecode.h"
#include "services/leaderboard/BoardService.h"
#include "services/leaderboard/NonceRegistry.h"
#include "services/leaderboard/RequestSignature.h"
#include "services/leaderboard/SqliteBoardStore.h"
#include "tests/services/leaderboard/fuzz/BoardRequestFuzzInput.h"

namespace zc::board::fuzz {
namespace {

using nlohmann::json;

const GameKey kGame{"zento-fuzz", "0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210"};
// 2026-12-25 10:00:00 UTC; every request of every run sees this moment.
constexpr std::int64_t kNowMs = 1798156800000LL + 10 * 3600 * 1000LL;
constexpr std::string_view kFreshNonce = "00112233445566778899aabbccddeeff";

[[noreturn]] void broken(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "BoardRequestFuzz: invariant broken: %.*s\n  %.*s\n", int(what.size()), what.data(),
                 int(detail.size() > 2000 ? 2000 : detail.size()), detail.data());
    std::abort();
}

void require(bool holds, std::string_view what, std::string_view detail = {}) {
    if (!holds) broken(what, detail);
}

// The status each error code is answered with, as BoardWire.h lists them; written out here rather
// than taken from the encoder, so a wrong entry there shows up.
int documentedStatus(int errorCode) {
    switch (static_cast<BoardError>(errorCode)) {
        case BoardError::None:
            return 200;
        case BoardError::MalformedBody:
        case BoardError::InvalidValue:
            return 400;
        case BoardError::BodyTooLarge:
            return 413;
        case BoardError::UnknownGame:
        case BoardError::BadSignature:
        case BoardError::StaleTimestamp:
        case BoardError::ReplayedNonce:
        case BoardError::IdentityMissing:
        case BoardError::IdentityInvalid:
        case BoardError::IdentityExpired:
            return 401;
        case BoardError::IdentityMismatch:
            return 403;
        case BoardError::NotFound:
            return 404;
        case BoardError::StorageFailure:
            return 503;
        case BoardError::Transport:
            break;  // the client's own; the server never answers it
    }
    return -1;
}

// Tokens are judged by their text, so the fuzzer can reach every verdict without real signatures:
// "player:ID" is valid for player ID (and for nobody else), "expired" has expired, the rest is invalid.
BoardError fakeIdentity(std::string_view token, std::string_view playerId, std::int64_t) {
    constexpr std::string_view kPrefix = "player:";
    if (token == "expired") return BoardError::IdentityExpired;
    if (token.substr(0, kPrefix.size()) != kPrefix) return BoardError::IdentityInvalid;
    return token.substr(kPrefix.size()) == playerId ? BoardError::None : BoardError::IdentityMismatch;
}

// The store and the scratch folder, for the whole process: opening a store per input would spend
// most of the time on the schema. The store counts its committed saves, and after an input that
// changed the board the store is opened afresh on an empty file, so each input starts from an empty
// board.
class Board {
public:
    Board() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        // A file in memory when the machine has one: SQLite syncs every commit, and disks are slow.
        std::string pattern =
            ((std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path()) /
             "zc-board-fuzz-XXXXXX")
                .string();
        if (::mkdtemp(pattern.data()) == nullptr) broken("cannot make a scratch folder");
        dir_ = pattern;
        openEmpty();
    }
    ~Board() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    SqliteBoardStore& store() { return *store_; }

    // Changes each time the store commits a change.
    std::uint64_t dataVersion() const { return store_->savesCommitted(); }

    void emptyIfChanged() {
        if (dataVersion() != 0) openEmpty();
    }

private:
    void openEmpty() {
        store_.reset();
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(dir_ / (std::string("board.sqlite") + suffix), ec);
        auto opened = SqliteBoardStore::open(dir_ / "board.sqlite", [] { return kNowMs; });
        require(opened.ok(), "the store opens", opened.message);
        store_ = std::move(opened.value);
    }

    std::filesystem::path dir_;
    std::unique_ptr<SqliteBoardStore> store_;
};

Board& board() {
    static Board instance;
    return instance;
}

bool strictUtf8ByTheJsonLibrary(const std::string& text) {
    try {
        (void)json(text).dump(-1, ' ', false, json::error_handler_t::strict);
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

void requireText(const std::string& text, std::size_t minBytes, std::size_t maxBytes, std::string_view what) {
    require(isStrictUtf8(text), what, "is not strict UTF-8");
    require(text.size() >= minBytes && text.size() <= maxBytes, what, "is outside its length limits");
}

void requireRefusal(const DecodeResult& result, std::string_view what) {
    require(result.error == BoardError::MalformedBody || result.error == BoardError::InvalidValue, what,
            "a decoder refused with an error it has no business giving");
    require(!result.message.empty() && isStrictUtf8(result.message), what,
            "a refusal's message is empty or not UTF-8");
}

// The decoders and the UTF-8 check on their own: whatever they take is within every documented limit.
void decodeDirectly(const std::string& body) {
    require(isStrictUtf8(body) == strictUtf8ByTheJsonLibrary(body),
            "isStrictUtf8 agrees with the JSON library");

    ListQuery list;
    if (const auto r = decodeListBody(body, kGame.game, list); r.ok()) {
        require(list.game == kGame.game, "list: the game is the signer's");
        requireText(list.table, 1, kMaxIdBytes, "list: table");
        require(list.page >= 1 && list.page <= kMaxPage, "list: page within 1..kMaxPage",
                std::to_string(list.page));
        require(list.perPage >= 1 && list.perPage <= kMaxPerPage, "list: perpage within 1..kMaxPerPage",
                std::to_string(list.perPage));
        if (list.source) requireText(*list.source, 1, kMaxIdBytes, "list: source");
        if (list.playerId) requireText(*list.playerId, 1, kMaxIdBytes, "list: playerid");
        require(!checkListQuery(list), "list: a decoded query passes the store's own check");
    } else {
        requireRefusal(r, "list");
    }

    RankQuery rank;
    if (const auto r = decodeRankBody(body, kGame.game, rank); r.ok()) {
        require(rank.game == kGame.game, "rank: the game is the signer's");
        requireText(rank.table, 1, kMaxIdBytes, "rank: table");
        requireText(rank.playerId, 1, kMaxIdBytes, "rank: playerid");
        if (rank.source) requireText(*rank.source, 1, kMaxIdBytes, "rank: source");
    } else {
        requireRefusal(r, "rank");
    }

    SaveRequest save;
    if (const auto r = decodeSaveBody(body, kGame.game, save); r.ok()) {
        const RecordToSave& record = save.record;
        require(record.key.game == kGame.game, "save: the game is the signer's");
        requireText(record.playerName, 0, kMaxNameBytes, "save: playername");
        requireText(record.key.playerId, 1, kMaxIdBytes, "save: playerid");
        requireText(record.key.table, 1, kMaxIdBytes, "save: table");
        requireText(record.key.source, 1, kMaxIdBytes, "save: source");
        require(record.fields.size() <= kMaxFields, "save: at most kMaxFields fields");
        for (const auto& [name, value] : record.fields) {
            requireText(name, 1, kMaxFieldKeyBytes, "save: a field name");
            requireText(value, 0, kMaxFieldValueBytes, "save: a field value");
        }
        require(isStrictUtf8(save.identity), "save: identity is UTF-8");
    } else {
        requireRefusal(r, "save");
    }
}

struct Checked {
    int status = 0;
    int errorCode = 0;
    json body;
    bool storeChanged = false;
};

// The envelope every answer carries, its status, and that a refusal committed nothing.
Checked handleAndCheck(const BoardService& service, const ServiceRequest& request) {
    const std::uint64_t before = board().dataVersion();
    const ServiceAnswer answer = service.handle(request);
    const bool changed = board().dataVersion() != before;

    Checked out;
    out.status = answer.status;
    out.storeChanged = changed;
    out.body = json::parse(answer.body, nullptr, false);
    require(out.body.is_object(), "the answer is a JSON object", answer.body);
    const json& b = out.body;
    require(b.contains("success") && b["success"].is_boolean(), "the answer has a boolean success",
            answer.body);
    require(b.contains("errorcode") && b["errorcode"].is_number_integer(),
            "the answer has an integer errorcode", answer.body);
    require(b.contains("errormessage") && b["errormessage"].is_string(), "the answer has a text errormessage",
            answer.body);
    out.errorCode = b["errorcode"].get<int>();
    require(b["success"].get<bool>() == (out.errorCode == 0), "success is true exactly when errorcode is 0",
            answer.body);
    require(documentedStatus(out.errorCode) == answer.status, "the status is the error code's",
            std::to_string(answer.status) + " " + answer.body);
    if (out.errorCode != 0) require(!changed, "a refusal leaves the store as it was", answer.body);
    return out;
}

// What a successful answer promises beyond the envelope.
void checkSuccess(Route route, const std::string& body, const Checked& answer) {
    if (answer.errorCode != 0) return;
    const json& b = answer.body;
    // A save commits, and the watcher must see it; otherwise the refusal check above proves nothing.
    require(answer.storeChanged == (route == Route::Save), "only a successful save changes the store",
            b.dump());
    if (route == Route::List) {
        ListQuery query;
        require(decodeListBody(body, kGame.game, query).ok(), "a listed body decodes");
        require(b.contains("scores") && b["scores"].is_array() && b.contains("total") &&
                    b["total"].is_number_integer(),
                "a list answer has scores and total", b.dump());
        const auto& scores = b["scores"];
        require(scores.size() <= std::size_t(query.perPage), "a page holds at most perpage records",
                b.dump());
        require(b["total"].get<std::int64_t>() >= std::int64_t(scores.size()),
                "total counts at least the page", b.dump());
        std::int64_t lastRank = 1;
        for (const auto& record : scores) {
            const std::int64_t r = record.value("rank", std::int64_t(0));
            require(r >= lastRank, "ranks in a list start at 1 and never fall", b.dump());
            lastRank = r;
        }
    } else if (route == Route::Save) {
        SaveRequest save;
        require(decodeSaveBody(body, kGame.game, save).ok(), "a saved body decodes");
        // What was saved is there to be ranked, with the points it was saved with.
        RankQuery query;
        query.game = kGame.game;
        query.table = save.record.key.table;
        query.playerId = save.record.key.playerId;
        query.source = save.record.key.source;
        const auto ranked = board().store().playerRank(query);
        require(ranked.ok(), "a saved record can be ranked", ranked.message);
        require(ranked.value.record.points == save.record.points &&
                    ranked.value.record.fields == save.record.fields &&
                    ranked.value.record.playerName == save.record.playerName,
                "the stored record is the one saved");
    }
}

std::string_view pathOf(Route route) {
    switch (route) {
        case Route::List:
            return kListPath;
        case Route::Rank:
            return kRankPath;
        case Route::Save:
            return kSavePath;
        case Route::AsGiven:
            break;
    }
    return {};
}

// The error a correctly signed, fresh request on a known route must get: the decoder's, then (for
// a save) the identity's; None when the store is reached.
BoardError expectedForSigned(Route route, const std::string& body) {
    if (body.size() > kMaxBodyBytes) return BoardError::BodyTooLarge;
    if (route == Route::List) {
        ListQuery q;
        return decodeListBody(body, kGame.game, q).error;
    }
    if (route == Route::Rank) {
        RankQuery q;
        return decodeRankBody(body, kGame.game, q).error;
    }
    SaveRequest save;
    const auto decoded = decodeSaveBody(body, kGame.game, save);
    if (!decoded.ok()) return decoded.error;
    if (save.identity.empty()) return BoardError::IdentityMissing;
    return fakeIdentity(save.identity, save.record.key.playerId, kNowMs / 1000);
}

// Refusals on a known route that come before the nonce is claimed: the same request again gets the
// same refusal. (A rank's NotFound comes after the claim.)
bool refusedBeforeTheNonce(int errorCode) {
    switch (static_cast<BoardError>(errorCode)) {
        case BoardError::BodyTooLarge:
        case BoardError::UnknownGame:
        case BoardError::BadSignature:
        case BoardError::StaleTimestamp:
        case BoardError::ReplayedNonce:
            return true;
        default:
            return false;
    }
}

// The whole service on one request, and on the same request again when the input asks for it.
void serve(const FuzzInput& input) {
    std::vector<std::string> logLines;
    MemoryNonceRegistry nonces(64);
    BoardServiceConfig config;
    config.games = {kGame};
    config.verifyIdentity = fakeIdentity;
    config.clock = [] { return kNowMs; };
    config.log = [&logLines](LogLevel, std::string_view line) { logLines.emplace_back(line); };
    const BoardService service(board().store(), nonces, std::move(config));

    ServiceRequest request;
    request.method = input.method;
    request.path = input.route == Route::AsGiven ? input.path : std::string(pathOf(input.route));
    if (input.route != Route::AsGiven) request.method = "POST";
    request.game = input.game;
    request.timestamp = input.timestamp;
    request.nonce = input.nonce;
    request.signature = input.signature;
    request.body = input.body;
    request.peer = "127.0.0.1:40000";
    if (input.sign) {
        request.game = kGame.publicKey;
        if (!input.fuzzedTimestamp) request.timestamp = std::to_string(kNowMs / 1000);
        if (!input.fuzzedNonce) request.nonce = std::string(kFreshNonce);
        request.signature = signRequest(kGame.privateKey, request.method, request.path, request.timestamp,
                                        request.nonce, request.body)
                                .value_or("");
        require(!request.signature.empty(), "the harness signs");
    }

    const Checked first = handleAndCheck(service, request);
    const Route served = request.method != "POST"    ? Route::AsGiven
                         : request.path == kListPath ? Route::List
                         : request.path == kRankPath ? Route::Rank
                         : request.path == kSavePath ? Route::Save
                                                     : Route::AsGiven;
    if (served != Route::AsGiven) checkSuccess(served, request.body, first);
    if (input.sign && !input.fuzzedTimestamp && !input.fuzzedNonce && input.route != Route::AsGiven) {
        const BoardError expected = expectedForSigned(input.route, request.body);
        // None from the checks means the store answered: anything it may say (a rank's NotFound).
        if (expected != BoardError::None)
            require(first.errorCode == int(expected),
                    "a signed request gets the decoder's or the identity's refusal",
                    first.body.dump() + " expected " + std::to_string(int(expected)));
        else
            require(first.errorCode == 0 || first.errorCode == int(BoardError::NotFound),
                    "a signed, well-formed request reaches the store", first.body.dump());
    }

    if (input.twice) {
        const Checked second = handleAndCheck(service, request);
        // Health and unknown routes take no nonce; neither do refusals before the claim.
        if (served == Route::AsGiven || refusedBeforeTheNonce(first.errorCode))
            require(second.errorCode == first.errorCode,
                    "an answer before the nonce is the same the second time",
                    first.body.dump() + " then " + second.body.dump());
        else
            require(second.errorCode == int(BoardError::ReplayedNonce), "a request sent again is a replay",
                    second.body.dump());
    }

    // A log line is one short line of printable text whatever the request held, and it gives away
    // no secret (unless the client sent that very text as its method or path).
    const std::string routeText = request.method + " " + request.path;
    const bool sentTheKey = routeText.find(kGame.privateKey) != std::string::npos;
    const bool sentTheSignature = routeText.find(request.signature) != std::string::npos;
    for (const std::string& line : logLines) {
        require(line.size() <= 400, "a log line stays short", line);
        for (const char c : line)
            require(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f,
                    "a log line holds printable text only", line);
        if (!sentTheKey)
            require(line.find(kGame.privateKey) == std::string::npos, "no log line holds the private key",
                    line);
        // Only a signature of the real form is a secret worth checking; any other text may well
        // be a word of the log line itself.
        if (isLowerHex(request.signature, 64) && !sentTheSignature)
            require(line.find(request.signature) == std::string::npos, "no log line holds the signature",
                    line);
    }
}

}  // namespace
}  // namespace zc::board::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zc::board::fuzz;
    const FuzzInput input = splitFuzzInput(std::string_view(reinterpret_cast<const char*>(data), size));
    decodeDirectly(input.body);
    serve(input);
    board().emptyIfChanged();
    return 0;
}
