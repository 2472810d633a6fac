// The leaderboard service behind its routes: every refusal with its own code and status, the saves
// bound to the identity token's player, and the answers' shapes, on a real SQLite store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/identity/IdentityToken.h"
#include "services/leaderboard/BoardService.h"
#include "services/leaderboard/IdentityCheck.h"
#include "services/leaderboard/NonceRegistry.h"
#include "services/leaderboard/RequestSignature.h"
#include "services/leaderboard/SqliteBoardStore.h"
#include "tests/services/leaderboard/BoardTestSupport.h"

namespace zc::board {
namespace {

using nlohmann::json;
using testing::kMidnight;

const GameKey kGame{"zento-test", "0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210"};
const std::string kOtherPrivateKey = "00112233445566778899aabbccddeeff";

class BoardServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = SqliteBoardStore::open(dir.path() / "board.sqlite", [this] { return nowMs; });
        ASSERT_TRUE(opened.ok()) << opened.message;
        store = std::move(opened.value);
        keys = identity::makeKeyPair();
        ASSERT_TRUE(keys);
        std::string why;
        auto verifier = identityVerifierFromPem(keys->publicPem, &why);
        ASSERT_TRUE(verifier) << why;
        BoardServiceConfig config;
        config.games = {kGame};
        config.verifyIdentity = std::move(*verifier);
        config.clock = [this] { return nowMs; };
        config.log = [this](LogLevel, std::string_view line) { logLines.emplace_back(line); };
        service = std::make_unique<BoardService>(*store, nonces, std::move(config));
    }

    std::string token(const std::string& user, std::int64_t lifetime = 600) {
        const std::int64_t now = nowMs / 1000;
        return identity::signIdentityToken(keys->privatePem, user, now, now + lifetime).value_or("");
    }

    // A request signed as the game would sign it, with a fresh nonce.
    ServiceRequest signedRequest(std::string_view path, std::string body) {
        ServiceRequest request;
        request.method = "POST";
        request.path = std::string(path);
        request.game = kGame.publicKey;
        request.timestamp = std::to_string(nowMs / 1000);
        request.nonce = randomNonce();
        request.body = std::move(body);
        resign(request, kGame.privateKey);
        request.peer = "127.0.0.1:5555";
        return request;
    }
    static void resign(ServiceRequest& request, const std::string& privateKey) {
        request.signature = signRequest(privateKey, request.method, request.path, request.timestamp,
                                        request.nonce, request.body)
                                .value_or("");
    }

    json saveBody(const std::string& player, std::int64_t points, const std::string& name = "Ada") {
        return json{{"score",
                     {{"playername", name},
                      {"playerid", player},
                      {"points", points},
                      {"table", "highscores"},
                      {"source", "zento-corvels"},
                      {"fields", {{"coins", "500"}, {"levels", "3"}}}}},
                    {"identity", token(player)}};
    }

    // The answer, checked to be the documented envelope.
    json send(const ServiceRequest& request, int expectedStatus, BoardError expectedError) {
        const ServiceAnswer answer = service->handle(request);
        EXPECT_EQ(answer.status, expectedStatus) << answer.body;
        const json body = json::parse(answer.body, nullptr, false);
        EXPECT_TRUE(body.is_object()) << answer.body;
        if (!body.is_object()) return json::object();
        EXPECT_EQ(body.value("errorcode", -1), static_cast<int>(expectedError)) << answer.body;
        EXPECT_EQ(body.value("success", expectedError != BoardError::None),
                  expectedError == BoardError::None);
        EXPECT_TRUE(body.contains("errormessage"));
        return body;
    }

    testing::TempDir dir;
    std::int64_t nowMs = kMidnight + 10 * 3600 * 1000LL;
    std::unique_ptr<SqliteBoardStore> store;
    MemoryNonceRegistry nonces;
    std::optional<identity::KeyPair> keys;
    std::unique_ptr<BoardService> service;
    std::vector<std::string> logLines;
};

TEST_F(BoardServiceTest, SavesListsAndRanksAnswerInTheDocumentedShape) {
    ServiceRequest health;
    health.method = "GET";
    health.path = "/v1/health";
    send(health, 200, BoardError::None);

    // Texts that would change a query if they were ever pasted into one are stored as sent.
    const std::string sly = "Robert'); DROP TABLE records;-- <b>\"x\"</b>";
    send(signedRequest(kSavePath, saveBody("p-1", 300, sly).dump()), 200, BoardError::None);
    send(signedRequest(kSavePath, saveBody("p-2", 500).dump()), 200, BoardError::None);
    const json saved = send(signedRequest(kSavePath, saveBody("p-3", 300).dump()), 200, BoardError::None);
    EXPECT_EQ(saved["score"]["playerid"], "p-3");
    EXPECT_EQ(saved["score"]["fields"]["levels"], "3");

    const json list =
        send(signedRequest(kListPath, R"({"table":"highscores","mode":"today"})"), 200, BoardError::None);
    EXPECT_EQ(list["total"], 3);
    ASSERT_EQ(list["scores"].size(), 3u);
    EXPECT_EQ(list["scores"][0]["playerid"], "p-2");
    EXPECT_EQ(list["scores"][1]["playername"], sly);
    EXPECT_EQ(list["scores"][1]["rank"], 2);
    EXPECT_EQ(list["scores"][2]["rank"], 2) << "equal points share a rank";
    EXPECT_EQ(list["scores"][2]["savedat"], nowMs);

    const json rank =
        send(signedRequest(kRankPath, R"({"table":"highscores","playerid":"p-3"})"), 200, BoardError::None);
    EXPECT_EQ(rank["score"]["rank"], 1) << "one record ahead: the list's rank 2 is this plus one";

    const json one =
        send(signedRequest(kListPath, R"({"table":"highscores","playerid":"p-1"})"), 200, BoardError::None);
    ASSERT_EQ(one["scores"].size(), 1u);
    EXPECT_EQ(one["scores"][0]["fields"]["coins"], "500");
}

TEST_F(BoardServiceTest, EveryBrokenRequestGetsItsOwnRefusalAndTheServiceGoesOn) {
    const std::string list = R"({"table":"highscores"})";
    struct Case {
        const char* what;
        std::function<void(ServiceRequest&)> spoil;
        int status;
        BoardError error;
    };
    const std::vector<Case> cases = {
        {"unknown route", [](ServiceRequest& r) { r.path = "/v1/scores/nope"; }, 404, BoardError::NotFound},
        {"wrong method", [](ServiceRequest& r) { r.method = "GET"; }, 404, BoardError::NotFound},
        {"body over the limit",
         [](ServiceRequest& r) {
             r.body = std::string(kMaxBodyBytes + 1, ' ');
             resign(r, kGame.privateKey);
         },
         413, BoardError::BodyTooLarge},
        {"no game header", [](ServiceRequest& r) { r.game.clear(); }, 401, BoardError::BadSignature},
        {"unknown game", [](ServiceRequest& r) { r.game = "ffffffffffffffffffffffffffffffff"; }, 401,
         BoardError::UnknownGame},
        {"timestamp not a number", [](ServiceRequest& r) { r.timestamp = "12a"; }, 401,
         BoardError::BadSignature},
        {"nonce too short", [](ServiceRequest& r) { r.nonce = "abc"; }, 401, BoardError::BadSignature},
        {"no signature", [](ServiceRequest& r) { r.signature.clear(); }, 401, BoardError::BadSignature},
        {"signature in capitals",
         [](ServiceRequest& r) {
             for (char& c : r.signature) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         },
         401, BoardError::BadSignature},
        {"signed with another key", [](ServiceRequest& r) { resign(r, kOtherPrivateKey); }, 401,
         BoardError::BadSignature},
        {"body changed after signing", [](ServiceRequest& r) { r.body = R"({"table":"other"})"; }, 401,
         BoardError::BadSignature},
        {"path changed after signing", [](ServiceRequest& r) { r.path = std::string(kRankPath); }, 401,
         BoardError::BadSignature},
        {"timestamp 301 s old",
         [](ServiceRequest& r) {
             r.timestamp = std::to_string(std::stoll(r.timestamp) - 301);
             resign(r, kGame.privateKey);
         },
         401, BoardError::StaleTimestamp},
        {"timestamp 301 s ahead",
         [](ServiceRequest& r) {
             r.timestamp = std::to_string(std::stoll(r.timestamp) + 301);
             resign(r, kGame.privateKey);
         },
         401, BoardError::StaleTimestamp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceRequest request = signedRequest(kListPath, list);
        c.spoil(request);
        send(request, c.status, c.error);
    }

    // At the window's edge a request still counts.
    ServiceRequest edge = signedRequest(kListPath, list);
    edge.timestamp = std::to_string(std::stoll(edge.timestamp) - 300);
    resign(edge, kGame.privateKey);
    send(edge, 200, BoardError::None);

    // The same request twice: the second is a replay, also from the edge of the window.
    const ServiceRequest once = signedRequest(kListPath, list);
    send(once, 200, BoardError::None);
    send(once, 401, BoardError::ReplayedNonce);
    nowMs += 290 * 1000;
    send(once, 401, BoardError::ReplayedNonce);

    for (const auto& line : logLines) {
        EXPECT_EQ(line.find(kGame.privateKey), std::string::npos) << line;
        EXPECT_EQ(line.find(once.signature), std::string::npos) << line;
    }
}

TEST_F(BoardServiceTest, BodiesOfTheWrongShapeOrOutOfRangeAreRefused) {
    struct Case {
        std::string_view path;
        std::string body;
        BoardError error;
    };
    const std::string tooLongName(kMaxNameBytes + 1, 'n');
    const std::vector<Case> cases = {
        {kListPath, "not json", BoardError::MalformedBody},
        {kListPath, "[1,2]", BoardError::MalformedBody},
        {kListPath, R"({"table":"highscores","extra":1})", BoardError::MalformedBody},
        {kListPath, R"({"table":7})", BoardError::MalformedBody},
        {kListPath, R"({"mode":"today"})", BoardError::MalformedBody},
        {kListPath, R"({"table":"highscores","page":"2"})", BoardError::MalformedBody},
        {kListPath, R"({"table":"highscores","page":1.5})", BoardError::MalformedBody},
        {kListPath, "{\"table\":\"high\xff\xfescores\"}", BoardError::MalformedBody},
        {kListPath, R"({"table":"highscores","mode":"yesterday"})", BoardError::InvalidValue},
        {kListPath, R"({"table":"highscores","page":0})", BoardError::InvalidValue},
        {kListPath, R"({"table":"highscores","page":-4})", BoardError::InvalidValue},
        {kListPath, R"({"table":"highscores","page":99999999999999999999})", BoardError::MalformedBody},
        {kListPath, R"({"table":"highscores","perpage":501})", BoardError::InvalidValue},
        {kListPath, R"({"table":""})", BoardError::InvalidValue},
        {kRankPath, R"({"table":"highscores"})", BoardError::MalformedBody},
        {kSavePath, R"({"score":[]})", BoardError::MalformedBody},
        {kSavePath,
         json{{"score",
               {{"playername", tooLongName},
                {"playerid", "p"},
                {"points", 1},
                {"table", "t"},
                {"source", "s"}}}}
             .dump(),
         BoardError::InvalidValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        send(signedRequest(c.path, c.body), 400, c.error);
    }
    send(signedRequest(kListPath, R"({"table":"highscores"})"), 200, BoardError::None);
}

TEST_F(BoardServiceTest, ASaveNeedsAValidTokenForItsOwnPlayer) {
    auto withToken = [&](const std::string& player, const std::optional<std::string>& identity) {
        json body = saveBody(player, 100);
        if (identity)
            body["identity"] = *identity;
        else
            body.erase("identity");
        return signedRequest(kSavePath, body.dump());
    };
    send(withToken("p-1", std::nullopt), 401, BoardError::IdentityMissing);
    send(withToken("p-1", ""), 401, BoardError::IdentityMissing);
    send(withToken("p-1", "not.a.token"), 401, BoardError::IdentityInvalid);
    send(withToken("p-1", token("p-2")), 403, BoardError::IdentityMismatch);

    const std::string shortLived = token("p-1", 60);
    nowMs += 61 * 1000 + 60 * 1000;  // past the expiry and its allowed skew
    send(withToken("p-1", shortLived), 401, BoardError::IdentityExpired);

    // Another issuer's key: a token that checks out elsewhere is badly signed here.
    const auto stranger = identity::makeKeyPair();
    ASSERT_TRUE(stranger);
    const std::int64_t now = nowMs / 1000;
    send(withToken("p-1",
                   identity::signIdentityToken(stranger->privatePem, "p-1", now, now + 600).value_or("")),
         401, BoardError::IdentityInvalid);

    const json nothing = send(signedRequest(kListPath, R"({"table":"highscores"})"), 200, BoardError::None);
    EXPECT_EQ(nothing["total"], 0) << "no refused save wrote anything";
    send(withToken("p-1", token("p-1")), 200, BoardError::None);
    send(signedRequest(kRankPath, R"({"table":"highscores","playerid":"p-9"})"), 404, BoardError::NotFound);
}

TEST(BoardServiceWithoutVerifier, RefusesEverySave) {
    testing::TempDir dir;
    auto opened = SqliteBoardStore::open(dir.path() / "b.sqlite", [] { return kMidnight; });
    ASSERT_TRUE(opened.ok());
    MemoryNonceRegistry nonces;
    BoardServiceConfig config;
    config.games = {kGame};
    config.clock = [] { return kMidnight; };
    BoardService service(*opened.value, nonces, config);
    ServiceRequest request;
    request.method = "POST";
    request.path = std::string(kSavePath);
    request.game = kGame.publicKey;
    request.timestamp = std::to_string(kMidnight / 1000);
    request.nonce = randomNonce();
    request.body =
        R"({"score":{"playername":"A","playerid":"p","points":1,"table":"t","source":"s"},"identity":"x.y.z"})";
    request.signature =
        signRequest(kGame.privateKey, "POST", request.path, request.timestamp, request.nonce, request.body)
            .value();
    const ServiceAnswer answer = service.handle(request);
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(json::parse(answer.body)["errorcode"], static_cast<int>(BoardError::IdentityInvalid));
}

}  // namespace
}  // namespace zc::board
