// The game's leaderboard client against real HTTP servers on loopback: a scripted server that checks
// each request's signature and answers what a test tells it (well-formed or not), closed ports,
// requests cut off by the client's end, a full queue and unusable configurations.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/HttpLeaderboardClient.h"
#include "services/leaderboard/RequestSignature.h"
#include "tests/support/IgnoreBrokenPipe.h"
#include "tests/support/ServeInBackground.h"

namespace zc::board {
namespace {

using nlohmann::json;

constexpr const char* kPublic = "0123456789abcdef0123456789abcdef";
// Half lower and half upper case, so the tests also cover a private key written in mixed case.
constexpr const char* kPrivate = "fedcba9876543210FEDCBA9876543210";
// The client must pass this text on unchanged in a save and keep it out of the log. The scripted
// server doesn't check it.
constexpr const char* kToken = "eyJhbGciOiJFUzI1NiJ9.secret-identity.c2lnbmF0dXJl";

// Ticks until done() or a generous deadline; false (with a failure) when it never happened.
bool tickUntil(std::initializer_list<World*> worlds, const std::function<bool()>& done) {
    // The limit is real time on a steady clock, not a number of ticks, because the answers depend
    // on other threads and on the network.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no answer in time";
            return false;
        }
        // Answers reach their callbacks during a tick, so waiting without ticking would never end.
        // If done() already holds, the world is not ticked at all.
        for (World* w : worlds) w->tick(1.0f / 60.0f);
        // Gives the client's worker and the server's threads a chance to run between ticks.
        std::this_thread::yield();
    }
    return true;
}

// A scripted leaderboard service: checks the game key and the signature of every POST as the real
// service does (answering 401 with BadSignature or UnknownGame), records what it was sent, and
// answers each route with the status and body a test set. hold() keeps answers back until release().
class ScriptedBoard {
public:
    // One request as it arrived, before any check, so refused requests are recorded as well. The
    // timestamp stays text because the signature was made over the text.
    struct Seen {
        std::string path;
        std::string game, timestamp, nonce, signature;
        std::string body;
    };

    ScriptedBoard() {
        // Turns off the delay that gathers small packets, which would slow down tests made of many
        // short exchanges.
        server_.set_tcp_nodelay(true);
        for (std::string_view path : {kListPath, kRankPath, kSavePath})
            server_.Post(std::string(path),
                         [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
        // The port is bound before the thread starts, so address() is valid as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = zc::testing::serveInBackground(server_);
    }
    ~ScriptedBoard() {
        // The order matters. A handler still held back would block the server's end, so it is let
        // go first; then the server is stopped, and only then can the join finish.
        release();
        server_.stop();
        thread_.join();
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // Sets or replaces the answer for one path. It stays in force for later requests until it is
    // set again, and it may be called while the server is running.
    void answer(std::string_view path, int status, std::string body) {
        std::lock_guard lock(mutex_);
        answers_[std::string(path)] = {status, std::move(body)};
    }
    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    // The lock is dropped before the wake-up, so a woken handler doesn't run straight into it. All
    // waiters are woken because handlers and waitForRequests share one condition variable.
    void release() {
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
        }
        changed_.notify_all();
    }
    // Waits (bounded) until n requests have arrived.
    bool waitForRequests(std::size_t n) {
        std::unique_lock lock(mutex_);
        // Counts arrivals, not answers: a request held back by hold() counts already. Returns
        // false if fewer than n came within 20 seconds.
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return seen_.size() >= n; });
    }
    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        // Returns a copy made under the lock, so the caller can read it while further requests
        // arrive.
        return seen_;
    }

private:
    void handle(const httplib::Request& req, httplib::Response& res) {
        Seen s{req.path,
               req.get_header_value(std::string(kGameHeader)),
               req.get_header_value(std::string(kTimestampHeader)),
               req.get_header_value(std::string(kNonceHeader)),
               req.get_header_value(std::string(kSignatureHeader)),
               req.body};
        // Held until the handler returns, except during the wait below, so answers are worked out
        // one at a time.
        std::unique_lock lock(mutex_);
        // Recorded and announced before the wait, so that a test can learn that a request is in
        // flight while its answer is being held back.
        seen_.push_back(s);
        changed_.notify_all();
        changed_.wait(lock, [&] { return !holding_; });
        auto refuse = [&](BoardError code) {
            res.status = 401;
            res.set_content(
                json{{"success", false}, {"errorcode", static_cast<int>(code)}, {"errormessage", "refused"}}
                    .dump(),
                "application/json");
        };
        // The game is checked before the signature, so a request with an unknown game is answered
        // UnknownGame whatever its signature is.
        if (s.game != kPublic) return refuse(BoardError::UnknownGame);
        // Recomputed from what arrived on the wire, so a body or header that differs from what the
        // client signed is refused.
        if (!signatureMatches(kPrivate, "POST", s.path, s.timestamp, s.nonce, s.body, s.signature))
            return refuse(BoardError::BadSignature);
        // Looked up only after the wait, so an answer set while the request was held still applies
        // to it.
        const auto it = answers_.find(s.path);
        // With nothing set, one answer serves all three routes: it carries an empty list with its
        // total as well as a score record.
        if (it == answers_.end()) {
            res.status = 200;
            res.set_content(R"({"success":true,"errorcode":0,"errormessage":"","total":0,"scores":[],)"
                            R"("score":{"playername":"A","playerid":"1","points":0}})",
                            "application/json");
            return;
        }
        res.status = it->second.first;
        res.set_content(it->second.second, "application/json");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Guards holding_, seen_ and answers_, which the test's thread and the server's threads share.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    std::vector<Seen> seen_;
    // From request path to HTTP status and body.
    std::map<std::string, std::pair<int, std::string>> answers_;
};

BoardClientConfig configFor(const ScriptedBoard& board) {
    return {kPublic, kPrivate, board.address()};
}

// A loopback port nobody listens on: bound once, then given back.
std::uint16_t closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was zeroed, so the port asked for is 0 and the system picks a free one;
    // getsockname then tells which.
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);
    // The socket holds the port in network byte order, so it is converted before use as a number.
    return ntohs(address.sin_port);
}

std::string closedAddress() {
    return "127.0.0.1:" + std::to_string(closedPort());
}

// Sets each option that the list test expects in the request body, so one that got lost on the way
// would be noticed.
LeaderboardQuery fullQuery() {
    LeaderboardQuery q;
    q.table = "highscores";
    q.playerId = "p-7";
    q.mode = "today";
    q.page = 1;
    q.perPage = 100;
    q.highest = true;
    q.source = "zento-corvels";
    return q;
}

// Each test gets its own world and server. Clients are created inside the test bodies, so they are
// gone before the world they post to and the server they talk to.
class HttpLeaderboardClientTest : public ::testing::Test {
protected:
    World world{1};
    ScriptedBoard board;
};

TEST_F(HttpLeaderboardClientTest, AListIsSignedCarriesTheQueryAndDecodesRecordsInRankOrder) {
    // The first record carries an unknown key, "future", which must be ignored. The second leaves
    // out the optional parts, has a name outside ASCII and a negative score, and must be decoded
    // all the same.
    board.answer(kListPath, 200, R"({"success":true,"errorcode":0,"errormessage":"","total":42,"scores":[
        {"playername":"Orvik","playerid":"11","points":205,"table":"highscores","source":"zento-corvels",
         "fields":{"avatar":"10","coins":"1000"},"rank":1,"savedat":1798156800000,"future":[1,2]},
        {"playername":"Émile","playerid":"12","points":-3,"rank":2}]})");
    HttpLeaderboardClient client(world, configFor(board));
    std::optional<LeaderboardList> got;
    bool inFrame = false;
    client.list(fullQuery(), [&](const LeaderboardList& l) {
        got = l;
        // Noted inside the callback, because it tells only at that moment whether a tick is
        // running.
        inFrame = world.inFrame();
    });
    // Holds however fast the server is, since nothing is delivered before the first tick. A caller
    // can therefore finish its own set-up after calling list().
    EXPECT_FALSE(got) << "answered inside the call";
    ASSERT_TRUE(tickUntil({&world}, [&] { return got.has_value(); }));
    EXPECT_TRUE(inFrame) << "answers arrive during tick";

    ASSERT_TRUE(got->response.success) << got->response.errorMessage;
    EXPECT_EQ(got->total, 42);
    ASSERT_EQ(got->records.size(), 2u);
    EXPECT_EQ(got->records[0].playerName, "Orvik");
    EXPECT_EQ(got->records[0].playerId, "11");
    EXPECT_EQ(got->records[0].points, 205);
    EXPECT_EQ(got->records[0].rank, 1);
    EXPECT_EQ(got->records[0].fields,
              (std::map<std::string, std::string>{{"avatar", "10"}, {"coins", "1000"}}));
    EXPECT_EQ(got->records[1].playerName, "Émile");
    EXPECT_EQ(got->records[1].points, -3);
    EXPECT_EQ(got->records[1].rank, 2);

    const auto seen = board.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, kListPath);
    // Compared as parsed JSON, so the order of the keys doesn't matter but an extra or missing key
    // does.
    EXPECT_EQ(json::parse(seen[0].body), (json{{"table", "highscores"},
                                               {"playerid", "p-7"},
                                               {"mode", "today"},
                                               {"page", 1},
                                               {"perpage", 100},
                                               {"highest", true},
                                               {"source", "zento-corvels"}}));
    // Passing the nonce's own length checks only its alphabet; the minimum of 16 digits is a
    // separate condition.
    EXPECT_TRUE(isLowerHex(seen[0].nonce, seen[0].nonce.size()) && seen[0].nonce.size() >= 16);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The timestamp must be in seconds. One in milliseconds would be about a thousand times too
    // large and fail by far.
    EXPECT_LE(std::abs(std::stoll(seen[0].timestamp) - now), 60);
}

TEST_F(HttpLeaderboardClientTest, RankAndSaveSendTheirOwnBodiesWithFreshNoncesAndDecodeTheirAnswers) {
    board.answer(kRankPath, 200, R"({"success":true,"errorcode":0,"errormessage":"",
        "score":{"playername":"Ann","playerid":"p-7","points":900,"rank":0}})");
    board.answer(kSavePath, 200, R"({"success":true,"errorcode":0,"errormessage":"",
        "score":{"playername":"Ann","playerid":"p-7","points":950,"savedat":5}})");
    HttpLeaderboardClient client(world, configFor(board));
    std::optional<LeaderboardRank> rank;
    std::optional<LeaderboardAnswer> saved;
    // An unset option is not sent; page and perpage mean nothing to a rank.
    LeaderboardQuery q = fullQuery();
    q.source.reset();
    // Queued before the save, and the client sends one request at a time, which is why seen[0]
    // below is the rank and seen[1] the save.
    client.playerRank(q, [&](const LeaderboardRank& r) { rank = r; });
    LeaderboardRecord record;
    record.playerName = "Ann";
    record.playerId = "p-7";
    record.points = 950;
    record.fields = {{"coins", "10000"}, {"avatar", "-1"}, {"levels", "3"}};
    client.save(record, kToken, [&](const LeaderboardAnswer& a) { saved = a; });
    ASSERT_TRUE(tickUntil({&world}, [&] { return rank && saved; }));

    ASSERT_TRUE(rank->response.success) << rank->response.errorMessage;
    // Rank 0 comes through as the server sent it and is not taken for a missing value.
    EXPECT_EQ(rank->record.rank, 0);
    EXPECT_EQ(rank->record.points, 900);
    EXPECT_EQ(rank->record.playerId, "p-7");
    EXPECT_TRUE(saved->success) << saved->errorMessage;

    const auto seen = board.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, kRankPath);
    // fullQuery set page and perpage, yet neither is in the body, and the source that was reset is
    // left out rather than sent empty.
    EXPECT_EQ(json::parse(seen[0].body),
              (json{{"table", "highscores"}, {"playerid", "p-7"}, {"mode", "today"}, {"highest", true}}));
    EXPECT_EQ(seen[1].path, kSavePath);
    // Table and source appear although the test set neither on the record. Points go out as a
    // number, while the extra fields keep their values as text, "-1" included.
    EXPECT_EQ(json::parse(seen[1].body),
              (json{{"score",
                     {{"playername", "Ann"},
                      {"playerid", "p-7"},
                      {"points", 950},
                      {"table", "highscores"},
                      {"source", "zento-corvels"},
                      {"fields", {{"avatar", "-1"}, {"coins", "10000"}, {"levels", "3"}}}}},
                    {"identity", kToken}}));
    EXPECT_NE(seen[0].nonce, seen[1].nonce);
}

// Each answer is outside input: anything but the documented shape is a failed answer with a code.
TEST_F(HttpLeaderboardClientTest, MalformedOrRefusedAnswersFailWithACodeAndNoRecords) {
    const std::string ok = R"("success":true,"errorcode":0,"errormessage":"")";
    const std::string good = R"({"playername":"A","playerid":"1","points":1,"rank":1})";
    // A hundred thousand open brackets: a parser that recursed once for each level could run out
    // of stack, so this must end as an ordinary failed answer.
    std::string deep(100000, '[');
    struct Case {
        const char* what;
        int status;
        std::string body;
        int code;
    };
    // 100 is what the client reports for an answer it can't accept, while 7 and 13 come from the
    // service and pass through. Both status and body count: a success sent with a 500 fails, and
    // so does a refusal sent with a 200. 18446744073709551615 is 2^64 - 1, beyond the int64 limit
    // of 9223372036854775807.
    const std::vector<Case> cases = {
        {"not JSON", 200, "<html>oops</html>", 100},
        {"empty", 200, "", 100},
        {"an array", 200, "[]", 100},
        {"success as text", 200,
         R"({"success":"true","errorcode":0,"errormessage":"","total":0,"scores":[]})", 100},
        {"no errorcode", 200, R"({"success":true,"errormessage":"","total":0,"scores":[]})", 100},
        {"fractional errorcode", 200, R"({"success":false,"errorcode":4.5,"errormessage":"x"})", 100},
        {"success with a code", 200,
         R"({"success":true,"errorcode":7,"errormessage":"","total":0,"scores":[]})", 100},
        {"no scores", 200, "{" + ok + R"(,"total":0})", 100},
        {"scores not a list", 200, "{" + ok + R"(,"total":1,"scores":{"a":1}})", 100},
        {"negative total", 200, "{" + ok + R"(,"total":-1,"scores":[]})", 100},
        {"points as text", 200,
         "{" + ok + R"(,"total":2,"scores":[)" + good +
             R"(,{"playername":"B","playerid":"2","points":"9"}]})",
         100},
        {"points past int64", 200,
         "{" + ok +
             R"(,"total":1,"scores":[{"playername":"B","playerid":"2","points":18446744073709551615}]})",
         100},
        {"a field that is a number", 200,
         "{" + ok +
             R"(,"total":1,"scores":[{"playername":"B","playerid":"2","points":1,"fields":{"coins":5}}]})",
         100},
        {"a name over its limit", 200,
         "{" + ok + R"(,"total":1,"scores":[{"playername":")" + std::string(300, 'n') +
             R"(","playerid":"2","points":1}]})",
         100},
        {"a record that is null", 200, "{" + ok + R"(,"total":1,"scores":[null]})", 100},
        {"deeply nested", 200, deep, 100},
        {"a 500 in plain text", 500, "Internal Server Error", 100},
        {"a success with a 500", 500, "{" + ok + R"(,"total":0,"scores":[]})", 100},
        {"the service's refusal", 400, R"({"success":false,"errorcode":7,"errormessage":"perpage"})", 7},
        {"a refusal with a 200", 200, R"({"success":false,"errorcode":13,"errormessage":"db"})", 13},
    };
    // One client goes through all the cases, so a bad answer must not spoil the requests that
    // follow it.
    HttpLeaderboardClient client(world, configFor(board));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board.answer(kListPath, c.status, c.body);
        std::optional<LeaderboardList> got;
        client.list(fullQuery(), [&](const LeaderboardList& l) { got = l; });
        ASSERT_TRUE(tickUntil({&world}, [&] { return got.has_value(); }));
        EXPECT_FALSE(got->response.success);
        EXPECT_EQ(got->response.errorCode, c.code) << got->response.errorMessage;
        EXPECT_FALSE(got->response.errorMessage.empty());
        // In "points as text" the first record is good and only the second is bad. One bad record
        // fails the whole list, and no partial result is handed over.
        EXPECT_TRUE(got->records.empty());
    }
    // A rank answer without its record fails too; a save answer only needs its envelope.
    board.answer(kRankPath, 200, "{" + ok + "}");
    board.answer(kSavePath, 200, R"({"success":false,"errorcode":11,"errormessage":"someone else"})");
    std::optional<LeaderboardRank> rank;
    std::optional<LeaderboardAnswer> saved;
    client.playerRank(fullQuery(), [&](const LeaderboardRank& r) { rank = r; });
    // The server decides the outcome here, so an empty record will do. Code 11 must reach the
    // caller although the answer has no score in it.
    client.save(LeaderboardRecord{}, kToken, [&](const LeaderboardAnswer& a) { saved = a; });
    ASSERT_TRUE(tickUntil({&world}, [&] { return rank && saved; }));
    EXPECT_FALSE(rank->response.success);
    EXPECT_EQ(rank->response.errorCode, 100);
    EXPECT_FALSE(saved->success);
    EXPECT_EQ(saved->errorCode, 11);
}

TEST_F(HttpLeaderboardClientTest, AnAnswerOverTheSizeLimitIsCutOffAndFailed) {
    HttpLeaderboardClient::Limits limits;
    limits.maxAnswerBytes = 4096;
    // A well-formed success of more than 8000 bytes against a limit of 4096, so its size is what
    // makes it fail.
    board.answer(kSavePath, 200,
                 R"({"success":true,"errorcode":0,"errormessage":")" + std::string(8000, 'x') + "\"}");
    HttpLeaderboardClient client(world, configFor(board), limits);
    std::optional<LeaderboardAnswer> saved;
    client.save(LeaderboardRecord{}, kToken, [&](const LeaderboardAnswer& a) { saved = a; });
    ASSERT_TRUE(tickUntil({&world}, [&] { return saved.has_value(); }));
    EXPECT_FALSE(saved->success);
    EXPECT_EQ(saved->errorCode, static_cast<int>(BoardError::Transport));
}

TEST_F(HttpLeaderboardClientTest, NobodyListeningIsATransportFailure) {
    // Nothing accepts the connection, and the caller still gets an answer through a tick, with the
    // same code as for an oversized one.
    HttpLeaderboardClient client(world, {kPublic, kPrivate, closedAddress()});
    std::optional<LeaderboardList> got;
    client.list(fullQuery(), [&](const LeaderboardList& l) { got = l; });
    ASSERT_TRUE(tickUntil({&world}, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->response.success);
    EXPECT_EQ(got->response.errorCode, static_cast<int>(BoardError::Transport));
}

TEST_F(HttpLeaderboardClientTest, TheServiceRefusingTheKeysIsReportedWithItsCode) {
    struct Case {
        const char* what;
        BoardClientConfig config;
        BoardError code;
    };
    // The first case names a known game but signs with another key, so it fails at the signature.
    // In the second the signing key is right, but the game is looked up first. The third must
    // succeed.
    const Case cases[] = {
        {"another private key",
         {kPublic, "00000000000000000000000000000000", board.address()},
         BoardError::BadSignature},
        {"another game",
         {"ffffffffffffffffffffffffffffffff", kPrivate, board.address()},
         BoardError::UnknownGame},
        // Keys in upper case are the same keys: the header goes out in lower case.
        {"the same keys in upper case",
         {"0123456789ABCDEF0123456789ABCDEF", kPrivate, board.address()},
         BoardError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpLeaderboardClient client(world, c.config);
        std::optional<LeaderboardAnswer> saved;
        client.save(LeaderboardRecord{}, kToken, [&](const LeaderboardAnswer& a) { saved = a; });
        ASSERT_TRUE(tickUntil({&world}, [&] { return saved.has_value(); }));
        EXPECT_EQ(saved->success, c.code == BoardError::None);
        EXPECT_EQ(saved->errorCode, static_cast<int>(c.code));
    }
    // All three clients logged to this one world, so a single search after the loop covers the
    // refusals and the success.
    EXPECT_FALSE(world.log().contains(kPrivate));
    EXPECT_FALSE(world.log().contains(kToken));
}

TEST_F(HttpLeaderboardClientTest, AClientDestroyedWithRequestsInFlightDeliversNothingAndDoesNotWait) {
    // With answers held back, the first request stays in flight for as long as the test needs it
    // to.
    board.hold();
    int delivered = 0;
    {
        HttpLeaderboardClient::Limits limits;
        limits.readTimeout = std::chrono::seconds(60);  // only stopping the worker ends the wait
        HttpLeaderboardClient client(world, configFor(board), limits);
        client.list(fullQuery(), [&](const LeaderboardList&) { ++delivered; });
        client.playerRank(fullQuery(), [&](const LeaderboardRank&) { ++delivered; });
        client.save(LeaderboardRecord{}, kToken, [&](const LeaderboardAnswer&) { ++delivered; });
        // One request has reached the server; the other two wait in the client's queue, as it
        // sends one at a time.
        ASSERT_TRUE(board.waitForRequests(1));
        world.tick(1.0f / 60.0f);
    }
    board.release();
    // The server is free to answer now, so these ticks give a late callback the chance to show
    // itself. The counter lives outside the inner block, so such a callback would be counted.
    for (int i = 0; i < 100; ++i) world.tick(1.0f / 60.0f);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(board.seen().size(), 1u) << "queued requests are dropped, not sent";
}

TEST_F(HttpLeaderboardClientTest, AnAnswerWaitingInTheWorldIsDroppedWhenTheClientGoes) {
    // Held in an optional so that the test can end the client at a chosen point while the world
    // lives on.
    std::optional<HttpLeaderboardClient> client(std::in_place, world, configFor(board));
    int delivered = 0;
    client->list(fullQuery(), [&](const LeaderboardList&) { ++delivered; });
    client->list(fullQuery(), [&](const LeaderboardList&) { ++delivered; });
    // One worker, one request at a time: once the second has arrived, the first one's answer has
    // been decoded and posted to the World, where it waits for a tick that comes after the client.
    ASSERT_TRUE(board.waitForRequests(2));
    // No tick has run yet, so the first answer is still waiting in the world. Its callback must
    // not run once the client is gone.
    client.reset();
    for (int i = 0; i < 10; ++i) world.tick(1.0f / 60.0f);
    EXPECT_EQ(delivered, 0);
}

TEST_F(HttpLeaderboardClientTest, AFullQueueIsAnsweredAsFailedOnTheNextTick) {
    board.hold();
    HttpLeaderboardClient::Limits limits;
    // Room for one waiting request; the one in flight doesn't count towards it.
    limits.maxQueued = 1;
    HttpLeaderboardClient client(world, configFor(board), limits);
    std::vector<std::pair<int, LeaderboardAnswer>> answers;
    auto record = [&](int which) {
        // The number is captured by value because record's parameter is gone by the time the
        // answer arrives, while answers is captured by reference to gather all the results.
        return [&, which](const LeaderboardAnswer& a) { answers.emplace_back(which, a); };
    };
    client.save(LeaderboardRecord{}, kToken, record(1));
    ASSERT_TRUE(board.waitForRequests(1));  // the first is in flight, so the queue is empty again
    client.save(LeaderboardRecord{}, kToken, record(2));
    // Request 2 fills the only place in the queue, so this one is refused without being sent.
    client.save(LeaderboardRecord{}, kToken, record(3));
    EXPECT_TRUE(answers.empty()) << "even a refusal waits for the tick";
    // A single tick is enough because the refusal involves no network. The server still holds
    // request 1, so nothing else can arrive in it.
    world.tick(1.0f / 60.0f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 3);
    EXPECT_FALSE(answers[0].second.success);
    EXPECT_EQ(answers[0].second.errorCode, static_cast<int>(BoardError::Transport));

    board.release();
    ASSERT_TRUE(tickUntil({&world}, [&] { return answers.size() == 3; }));
    // The full order is 3, 1, 2: the refusal came first, and the accepted requests kept the order
    // in which they were made.
    EXPECT_EQ(answers[1].first, 1);
    EXPECT_EQ(answers[2].first, 2);
    EXPECT_TRUE(answers[1].second.success && answers[2].second.success);
}

TEST_F(HttpLeaderboardClientTest, AnUnusableConfigurationFailsEveryOperationOnTheNextTickAndIsLoggedOnce) {
    // Each entry after the empty one has a single fault: a public key of 16 digits where 32 are
    // needed, a private key of the right length that isn't hex, an address with no port, port 0, a
    // port one past 65535, and a blank in the host name.
    const BoardClientConfig cases[] = {
        {},
        {"0123456789abcdef", kPrivate, board.address()},
        {kPublic, "not-hex-not-hex-not-hex-not-hex!", board.address()},
        {kPublic, kPrivate, "127.0.0.1"},
        {kPublic, kPrivate, "127.0.0.1:0"},
        {kPublic, kPrivate, "127.0.0.1:65536"},
        {kPublic, kPrivate, "host name:80"},
    };
    for (const BoardClientConfig& config : cases) {
        SCOPED_TRACE(config.address + " / " + config.publicKey);
        // A new world for each case, so its log starts empty and the count of warnings belongs to
        // this client alone.
        World device(2);
        HttpLeaderboardClient client(device, config);
        int failed = 0;
        for (int i = 0; i < 3; ++i)
            client.list(fullQuery(), [&](const LeaderboardList& l) {
                // The comparison yields 0 or 1, so the sum counts only answers that failed with
                // exactly this code.
                failed +=
                    !l.response.success && l.response.errorCode == static_cast<int>(BoardError::Transport);
            });
        EXPECT_EQ(failed, 0);
        // One tick must bring all three failures, since no connection is tried.
        device.tick(1.0f / 60.0f);
        EXPECT_EQ(failed, 3);
        int warnings = 0;
        for (const LogLine& line : device.log().lines())
            warnings += line.text.find("leaderboard") != std::string::npos;
        // Three failed operations but one line in the log, so a game that keeps asking doesn't
        // flood it.
        EXPECT_EQ(warnings, 1);
        EXPECT_FALSE(device.log().contains(kPrivate));
    }
    // The two cases with a bad key point at this running server, so an empty list shows that the
    // client gave up before sending.
    EXPECT_TRUE(board.seen().empty());
}

// The connector hands the client its configuration; the manager's later init with its (empty)
// settings must not undo that, while a non-empty value does replace the one it names.
TEST_F(HttpLeaderboardClientTest, InitOnlyReplacesTheValuesItIsGiven) {
    HttpLeaderboardClient client(world, configFor(board));
    // Empty values leave the configuration as it was, so the save below still reaches the server
    // and passes its signature check.
    client.init("", "", "");
    std::optional<LeaderboardAnswer> first;
    client.save(LeaderboardRecord{}, kToken, [&](const LeaderboardAnswer& a) { first = a; });
    ASSERT_TRUE(tickUntil({&world}, [&] { return first.has_value(); }));
    EXPECT_TRUE(first->success) << first->errorMessage;

    // Only the private key changes. The answer is BadSignature and not UnknownGame, which shows
    // that the public key and the address were kept.
    client.init("", "11111111111111111111111111111111", "");
    std::optional<LeaderboardAnswer> second;
    client.save(LeaderboardRecord{}, kToken, [&](const LeaderboardAnswer& a) { second = a; });
    ASSERT_TRUE(tickUntil({&world}, [&] { return second.has_value(); }));
    EXPECT_EQ(second->errorCode, static_cast<int>(BoardError::BadSignature));

    client.init("", "", "no-port-here");
    std::optional<LeaderboardAnswer> third;
    client.save(LeaderboardRecord{}, kToken, [&](const LeaderboardAnswer& a) { third = a; });
    // A plain tick instead of tickUntil: with an unusable address the failure needs no network and
    // must be there after one tick.
    world.tick(1.0f / 60.0f);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->errorCode, static_cast<int>(BoardError::Transport));
    // Only the first two saves were sent; the third failed inside the client.
    EXPECT_EQ(board.seen().size(), 2u);
}

}  // namespace
}  // namespace zc::board
