// The leaderboard service over loopback HTTP on both backends: the game's own client saving,
// listing, ranking and restoring against BoardHttpServer, the modes against the service's clock,
// pages, and raw requests the client would never send (too large, unknown routes, replays, a
// signature for another body, hostile texts). Then the client against servers that answer garbage
// or nothing. The refusal codes themselves are BoardServiceTest's; here they cross a real socket.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "services/identity/IdentityToken.h"
#include "services/leaderboard/BoardHttpServer.h"
#include "services/leaderboard/BoardService.h"
#include "services/leaderboard/BoardStoreFactory.h"
#include "services/leaderboard/HttpLeaderboardClient.h"
#include "services/leaderboard/IdentityCheck.h"
#include "services/leaderboard/NonceRegistry.h"
#include "services/leaderboard/RequestSignature.h"
#include "tests/services/leaderboard/BoardTestSupport.h"
#include "tests/support/IgnoreBrokenPipe.h"

namespace zc::board {
namespace {

using nlohmann::json;
using testing::kMidnight;
using testing::TempDir;

const GameKey kGame{"zento-test", "0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210"};
constexpr std::int64_t kHourMs = 3600 * 1000LL;

std::int64_t wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Ticks until done() or a generous deadline; false (with a failure) when it never happened.
bool tickUntil(World& world, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no answer in time";
            return false;
        }
        world.tick(1.0f / 60.0f);
        std::this_thread::yield();
    }
    return true;
}

enum class Backend { Sqlite, Postgres };

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

struct RawAnswer {
    int status = 0;  // 0: no answer at all
    std::string contentType;
    json body;
};

// A raw request as a hostile or broken client might send it.
struct RawRequest {
    std::string method = "POST";
    std::string path;
    std::string body;
    std::string timestamp;
    std::string nonce;
    std::string signature;
};

class BoardHttpTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string place;
        if (GetParam() == Backend::Postgres) {
            testing::usePostgres(server);
            if (server == nullptr) return;
            const std::string database = testing::freshDatabase(*server);
            ASSERT_FALSE(database.empty());
            place = server->url(database);
        } else {
            place = "sqlite:" + (dir.path() / "board.sqlite").string();
        }
        // The store and the service read the same clock: the wall clock unless a test moves it.
        const Clock clock = [this] { return nowMs.load(); };
        auto opened = openBoardStore(place, clock);
        ASSERT_TRUE(opened.ok()) << opened.error;
        store = std::move(opened.store);
        nonces = opened.nonces ? std::move(opened.nonces) : std::make_unique<MemoryNonceRegistry>();

        identityKeys = identity::makeKeyPair();
        ASSERT_TRUE(identityKeys);
        std::string why;
        auto verifier = identityVerifierFromPem(identityKeys->publicPem, &why);
        ASSERT_TRUE(verifier) << why;
        BoardServiceConfig config;
        config.games = {kGame};
        config.verifyIdentity = std::move(*verifier);
        config.clock = clock;
        config.log = [this](LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex);
            logLines.emplace_back(line);
        };
        service = std::make_unique<BoardService>(*store, *nonces, std::move(config));
        http = std::make_unique<BoardHttpServer>(*service, nullptr);
        ASSERT_TRUE(http->bind("127.0.0.1", 0, &why)) << why;
        http->start();
        client = std::make_unique<HttpLeaderboardClient>(
            world, BoardClientConfig{kGame.publicKey, kGame.privateKey,
                                     "127.0.0.1:" + std::to_string(http->port())});
    }

    void TearDown() override {
        client.reset();
        http.reset();
    }

    std::string token(const std::string& player) const {
        const std::int64_t now = nowMs / 1000;
        return identity::signIdentityToken(identityKeys->privatePem, player, now, now + 600).value_or("");
    }

    LeaderboardAnswer save(const std::string& player, std::int64_t points, const std::string& name = "Ada",
                           std::map<std::string, std::string> fields = {}) {
        LeaderboardRecord record;
        record.playerName = name;
        record.playerId = player;
        record.points = points;
        record.fields = std::move(fields);
        std::optional<LeaderboardAnswer> got;
        client->save(record, token(player), [&](const LeaderboardAnswer& a) { got = a; });
        if (!tickUntil(world, [&] { return got.has_value(); })) return {};
        EXPECT_TRUE(got->success) << player << ": " << got->errorMessage;
        return *got;
    }
    LeaderboardList list(LeaderboardQuery query) {
        if (!query.table) query.table = "highscores";
        std::optional<LeaderboardList> got;
        client->list(query, [&](const LeaderboardList& l) { got = l; });
        if (!tickUntil(world, [&] { return got.has_value(); })) return {};
        EXPECT_TRUE(got->response.success) << got->response.errorMessage;
        return *got;
    }
    LeaderboardRank rank(LeaderboardQuery query) {
        if (!query.table) query.table = "highscores";
        std::optional<LeaderboardRank> got;
        client->playerRank(query, [&](const LeaderboardRank& r) { got = r; });
        if (!tickUntil(world, [&] { return got.has_value(); })) return {};
        EXPECT_TRUE(got->response.success) << got->response.errorMessage;
        return *got;
    }

    // Signed with the service's clock and a fresh nonce, as the game would sign it.
    RawRequest signedRaw(std::string_view path, std::string body) const {
        RawRequest r;
        r.path = std::string(path);
        r.body = std::move(body);
        r.timestamp = std::to_string(nowMs / 1000);
        r.nonce = randomNonce();
        r.signature =
            signRequest(kGame.privateKey, r.method, r.path, r.timestamp, r.nonce, r.body).value_or("");
        return r;
    }
    RawAnswer send(const RawRequest& r) const {
        httplib::Client raw("127.0.0.1", http->port());
        raw.set_read_timeout(10);
        const httplib::Headers headers = {{std::string(kGameHeader), kGame.publicKey},
                                          {std::string(kTimestampHeader), r.timestamp},
                                          {std::string(kNonceHeader), r.nonce},
                                          {std::string(kSignatureHeader), r.signature}};
        const auto res = r.method == "GET" ? raw.Get(r.path, headers)
                                           : raw.Post(r.path, headers, r.body, "application/json");
        if (!res) return {};
        return {res->status, res->get_header_value("Content-Type"), json::parse(res->body, nullptr, false)};
    }
    json saveBody(const std::string& player, std::int64_t points, const std::string& name = "Ada") const {
        return json{{"score",
                     {{"playername", name},
                      {"playerid", player},
                      {"points", points},
                      {"table", "highscores"},
                      {"source", "zento-corvels"}}},
                    {"identity", token(player)}};
    }

    zc::testing::PrivatePostgres* server = nullptr;
    TempDir dir;
    std::atomic<std::int64_t> nowMs{wallClockMs()};
    std::unique_ptr<BoardStore> store;
    std::unique_ptr<NonceRegistry> nonces;
    std::optional<identity::KeyPair> identityKeys;
    std::unique_ptr<BoardService> service;
    std::unique_ptr<BoardHttpServer> http;
    World world{1};
    std::unique_ptr<HttpLeaderboardClient> client;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

TEST_P(BoardHttpTest, TheClientSavesListsAndRanksWithTiesSharingARank) {
    struct Row {
        const char* player;
        std::int64_t points;
        std::int64_t highestRank;  // in a list, highest points first
        std::int64_t lowestRank;   // in a list, lowest points first
    };
    const std::vector<Row> rows = {
        {"p-a", 900, 1, 5}, {"p-b", 700, 2, 3}, {"p-c", 700, 2, 3}, {"p-d", 500, 4, 2}, {"p-e", -20, 5, 1},
    };
    for (const Row& row : rows) save(row.player, row.points);

    for (const bool highest : {true, false}) {
        SCOPED_TRACE(highest ? "highest first" : "lowest first");
        LeaderboardQuery query;
        query.highest = highest;
        const LeaderboardList listed = list(query);
        EXPECT_EQ(listed.total, std::int64_t(rows.size()));
        ASSERT_EQ(listed.records.size(), rows.size());
        std::map<std::string, std::int64_t> listRank;
        for (std::size_t i = 0; i < listed.records.size(); ++i) {
            listRank[listed.records[i].playerId] = listed.records[i].rank;
            if (i > 0) {
                EXPECT_LE(listed.records[i - 1].rank, listed.records[i].rank) << "in rank order";
            }
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(row.player);
            const std::int64_t expected = highest ? row.highestRank : row.lowestRank;
            EXPECT_EQ(listRank[row.player], expected);
            LeaderboardQuery one = query;
            one.playerId = row.player;
            const LeaderboardRank ranked = rank(one);
            EXPECT_EQ(ranked.record.playerId, row.player);
            EXPECT_EQ(ranked.record.points, row.points);
            EXPECT_EQ(ranked.record.rank + 1, expected) << "the rank answer counts the records ahead";
        }
    }

    std::lock_guard lock(logMutex);
    for (const auto& line : logLines) {
        EXPECT_EQ(line.find(kGame.privateKey), std::string::npos) << line;
        EXPECT_EQ(line.find(token("p-a")), std::string::npos) << line;
    }
}

TEST_P(BoardHttpTest, AReturningPlayerIsRestoredByPlayerIdWithTheLatestSave) {
    save("p-1", 100, "Ada", {{"coins", "10"}});
    save("p-2", 300, "Bo");
    save("p-1", 250, "Ada Lovelace", {{"coins", "500"}, {"avatar", "7"}, {"levels", "3"}});

    LeaderboardQuery query;
    query.playerId = "p-1";
    const LeaderboardList restored = list(query);
    EXPECT_EQ(restored.total, 1);
    ASSERT_EQ(restored.records.size(), 1u);
    const LeaderboardRecord& r = restored.records[0];
    EXPECT_EQ(r.playerName, "Ada Lovelace");
    EXPECT_EQ(r.points, 250);
    EXPECT_EQ(r.fields,
              (std::map<std::string, std::string>{{"avatar", "7"}, {"coins", "500"}, {"levels", "3"}}));
    EXPECT_EQ(r.rank, 2) << "its rank among everyone, not among the one record listed";

    query.playerId = "p-nobody";
    const LeaderboardList nobody = list(query);
    EXPECT_EQ(nobody.total, 0);
    EXPECT_TRUE(nobody.records.empty());
}

// Raw requests signed with the service's clock, so the day can be chosen: the client signs with
// the wall clock.
TEST_P(BoardHttpTest, TheModesCountSavesAgainstTheServiceClock) {
    const std::int64_t today = kMidnight + 10 * kHourMs;
    const std::vector<std::pair<const char*, std::int64_t>> saves = {
        {"eight-days-ago", today - 8 * kMsPerDay},
        {"three-days-ago", today - 3 * kMsPerDay},
        {"yesterday-late", kMidnight - 1},
        {"this-morning", kMidnight + kHourMs},
    };
    std::int64_t points = 100;
    for (const auto& [player, at] : saves) {
        nowMs = at;
        const RawAnswer saved = send(signedRaw(kSavePath, saveBody(player, points += 10).dump()));
        ASSERT_EQ(saved.status, 200) << player << ": " << saved.body.dump();
    }
    nowMs = today;
    const std::map<std::string, std::vector<std::string>> expected = {
        {"alltime", {"this-morning", "yesterday-late", "three-days-ago", "eight-days-ago"}},
        {"last7days", {"this-morning", "yesterday-late", "three-days-ago"}},
        {"today", {"this-morning"}},
    };
    for (const auto& [mode, players] : expected) {
        SCOPED_TRACE(mode);
        const RawAnswer listed =
            send(signedRaw(kListPath, json{{"table", "highscores"}, {"mode", mode}}.dump()));
        ASSERT_EQ(listed.status, 200) << listed.body.dump();
        EXPECT_EQ(listed.body["total"], players.size());
        std::vector<std::string> got;
        for (const auto& record : listed.body["scores"]) got.push_back(record["playerid"]);
        EXPECT_EQ(got, players);
    }
}

TEST_P(BoardHttpTest, PagesSplitTheListAndEachCarriesTheTotal) {
    for (int i = 1; i <= 7; ++i) save("p-" + std::to_string(i), i * 10);
    const std::vector<std::pair<int, std::vector<std::int64_t>>> pages = {
        {1, {70, 60, 50}}, {2, {40, 30, 20}}, {3, {10}}, {4, {}}};
    for (const auto& [page, points] : pages) {
        SCOPED_TRACE("page " + std::to_string(page));
        LeaderboardQuery query;
        query.page = page;
        query.perPage = 3;
        const LeaderboardList listed = list(query);
        EXPECT_EQ(listed.total, 7);
        ASSERT_EQ(listed.records.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(listed.records[i].points, points[i]);
            EXPECT_EQ(listed.records[i].rank, std::int64_t((page - 1) * 3 + i + 1))
                << "ranks go on across pages";
        }
    }
}

TEST_P(BoardHttpTest, RequestsTheClientWouldNeverSendAreRefusedInJson) {
    const std::string list = R"({"table":"highscores"})";
    const RawRequest once = signedRaw(kListPath, list);
    ASSERT_EQ(send(once).status, 200);

    RawRequest otherBody = signedRaw(kListPath, list);
    otherBody.body = R"({"table":"secret"})";
    RawRequest unknownGet = signedRaw("/index.html", "");
    unknownGet.method = "GET";
    struct Case {
        const char* what;
        RawRequest request;
        int status;
        BoardError error;
    };
    const std::vector<Case> cases = {
        {"a body over the limit", signedRaw(kListPath, std::string(kMaxBodyBytes + 1, ' ')), 413,
         BoardError::BodyTooLarge},
        {"a body far over the limit", signedRaw(kSavePath, std::string(4 * 1024 * 1024, 'x')), 413,
         BoardError::BodyTooLarge},
        {"an unknown route", signedRaw("/v1/scores/delete", list), 404, BoardError::NotFound},
        {"an unknown page", unknownGet, 404, BoardError::NotFound},
        {"a replayed request", once, 401, BoardError::ReplayedNonce},
        {"a signature for another body", otherBody, 401, BoardError::BadSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RawAnswer answer = send(c.request);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.contentType, "application/json");
        ASSERT_TRUE(answer.body.is_object()) << answer.body.dump();
        EXPECT_EQ(answer.body.value("success", true), false);
        EXPECT_EQ(answer.body.value("errorcode", -1), static_cast<int>(c.error));
    }
    EXPECT_EQ(send(signedRaw(kListPath, list)).status, 200) << "the service goes on";
}

TEST_P(BoardHttpTest, NamesAndIdsWithQuerySyntaxOrMarkupAreStoredVerbatim) {
    const std::vector<std::pair<std::string, std::string>> players = {
        {"p' OR '1'='1", "Robert'); DROP TABLE records;--"},
        {"p-%_\\", "<script>alert(\"x\")</script>"},
        {"p-plain", "Zoë & <b>Ånne</b> \xF0\x9F\x82\xA1"},
    };
    std::int64_t points = 0;
    for (const auto& [player, name] : players) {
        const RawAnswer saved = send(signedRaw(kSavePath, saveBody(player, points += 10, name).dump()));
        ASSERT_EQ(saved.status, 200) << saved.body.dump();
    }
    for (const auto& [player, name] : players) {
        SCOPED_TRACE(player);
        const RawAnswer one =
            send(signedRaw(kListPath, json{{"table", "highscores"}, {"playerid", player}}.dump()));
        ASSERT_EQ(one.status, 200);
        EXPECT_EQ(one.body["total"], 1) << "an id is matched as text, never as a pattern or a query";
        ASSERT_EQ(one.body["scores"].size(), 1u);
        EXPECT_EQ(one.body["scores"][0]["playerid"], player);
        EXPECT_EQ(one.body["scores"][0]["playername"], name);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardHttpTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

// A loopback socket that takes connections (the kernel does, up to its backlog) and never reads or
// answers; closed() gives its port back, so nothing listens there any more.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(fd_, 8), 0);
        EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // True once a client has connected (its connection waits in the backlog); bounded.
    bool waitForConnection() const {
        pollfd pending{fd_, POLLIN, 0};
        return ::poll(&pending, 1, 20000) == 1;
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A server that answers every route with the same garbage.
class GarbageServer {
public:
    GarbageServer(int status, std::string body) {
        server_.Post(".*", [status, body](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing before the loop runs, so the destructor could otherwise hang.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    }
    ~GarbageServer() {
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(BoardHttpClientSide, GarbageSilenceOrNobodyIsATransportFailureForEveryOperation) {
    World world{1};
    GarbageServer garbage(200, "<html><body>It works!</body></html>");
    GarbageServer gateway(502, "Bad Gateway");
    SilentPort silent;
    SilentPort nobody;
    nobody.close();
    HttpLeaderboardClient::Limits limits;
    limits.connectTimeout = std::chrono::milliseconds(500);
    limits.readTimeout = std::chrono::milliseconds(500);  // how long the silent port is waited for
    const std::vector<std::pair<const char*, std::string>> servers = {
        {"garbage", garbage.address()},
        {"an HTTP error in plain text", gateway.address()},
        {"silence", silent.address()},
        {"nobody listening", nobody.address()},
    };
    for (const auto& [what, address] : servers) {
        SCOPED_TRACE(what);
        HttpLeaderboardClient client(world, {kGame.publicKey, kGame.privateKey, address}, limits);
        LeaderboardQuery query;
        query.table = "highscores";
        query.playerId = "p-1";
        std::optional<LeaderboardList> listed;
        std::optional<LeaderboardRank> ranked;
        std::optional<LeaderboardAnswer> saved;
        client.list(query, [&](const LeaderboardList& l) { listed = l; });
        client.playerRank(query, [&](const LeaderboardRank& r) { ranked = r; });
        client.save(LeaderboardRecord{}, "token", [&](const LeaderboardAnswer& a) { saved = a; });
        ASSERT_TRUE(tickUntil(world, [&] { return listed && ranked && saved; }));
        for (const LeaderboardAnswer* a : {&listed->response, &ranked->response, &*saved}) {
            EXPECT_FALSE(a->success);
            EXPECT_EQ(a->errorCode, static_cast<int>(BoardError::Transport)) << a->errorMessage;
        }
        EXPECT_TRUE(listed->records.empty());
    }
}

TEST(BoardHttpClientSide, AClientDestroyedWithARequestInFlightDeliversNothing) {
    World world{1};
    SilentPort silent;
    int delivered = 0;
    {
        HttpLeaderboardClient::Limits limits;
        limits.readTimeout = std::chrono::seconds(60);  // only the client's end cuts the wait short
        HttpLeaderboardClient client(world, {kGame.publicKey, kGame.privateKey, silent.address()}, limits);
        client.save(LeaderboardRecord{}, "token", [&](const LeaderboardAnswer&) { ++delivered; });
        ASSERT_TRUE(silent.waitForConnection());
        world.tick(1.0f / 60.0f);
    }
    for (int i = 0; i < 60; ++i) world.tick(1.0f / 60.0f);
    EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace zc::board
