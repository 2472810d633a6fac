// The game's leaderboard client over HTTP: the three operations of LeaderboardClient as signed POSTs
// to a leaderboard service (zento-boardd, or the one the game embeds), in the wire format of
// BoardWire.h.
//
// Threads. One worker thread does all the I/O, one request at a time, over one keep-alive
// connection; the World's thread only queues work. The queue is bounded: a request that finds it
// full is answered as failed at once (on the next tick). Every answer is decoded on the worker and
// handed to the World with post(), so callbacks run during World::tick, never inside the call that
// asked. Destroying the client stops the worker (a request in flight is cut off) and drops every
// answer not yet delivered; the client must die before its World (World::ownService does that).
//
// Configuration. The constructor takes the configuration to use (the connector passes the game's
// keys and the service it found). init() then only overrides it with the values it is given that
// are not empty, so a caller holding empty settings (LeaderBoardManager, before anyone sets its
// keys) keeps the connector's choice. When the configuration in force is incomplete or malformed
// (a key that is not 32 hexadecimal characters, an address that is not HOST:PORT), every operation
// is answered as failed on the next tick, and that is logged once.
//
// Answers. Only an answer in the documented shape succeeds: every field the game reads is checked
// for its type and limits, and one bad record fails the whole answer (rather than listing the rest
// with a gap that would make the ranks and the total lie). A failed answer carries the service's
// own error code when the service sent one in the documented shape, else BoardError::Transport
// (no connection, a time-out, a body that is not JSON or not of that shape, too large, an HTTP
// error without a readable answer). Log lines name the route and the error, never a key or the
// identity token.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/http/RequestWorker.h"
#include "services/leaderboard/LeaderboardClient.h"

namespace zc {
class World;
}

namespace zc::board {

// Where the service is and how the game signs: publicKey and privateKey are 32 hexadecimal
// characters each, address is HOST:PORT (a name, an IPv4 address, or an IPv6 one in brackets).
struct BoardClientConfig {
    std::string publicKey;
    std::string privateKey;  // never logged
    std::string address;
};

struct HostAndPort {
    std::string host;  // without brackets
    std::uint16_t port = 0;
};

// HOST:PORT with a port from 1 to 65535; nothing for anything else.
std::optional<HostAndPort> parseBoardAddress(std::string_view address);

// Why the configuration cannot be used (without the keys' values), or nothing when it can.
std::optional<std::string> boardConfigProblem(const BoardClientConfig& config);

class HttpLeaderboardClient final : public LeaderboardClient {
public:
    // The worker's time-outs and bounds; a page of records may be longer than most answers.
    struct Limits : http::WorkerLimits {
        Limits() { maxAnswerBytes = 4u << 20; }
    };

    HttpLeaderboardClient(World& world, BoardClientConfig config);
    HttpLeaderboardClient(World& world, BoardClientConfig config, Limits limits);
    ~HttpLeaderboardClient() override;
    HttpLeaderboardClient(const HttpLeaderboardClient&) = delete;
    HttpLeaderboardClient& operator=(const HttpLeaderboardClient&) = delete;

    // Non-empty values replace the configured ones; empty ones keep them.
    void init(const std::string& publicKey, const std::string& privateKey,
              const std::string& address) override;
    // Sends table, playerid, mode, page, perpage, highest and source, each only when set.
    void list(const LeaderboardQuery& query, std::function<void(const LeaderboardList&)> answer) override;
    // Sends table, playerid, mode, highest and source; page and perpage mean nothing to a rank.
    void playerRank(const LeaderboardQuery& query,
                    std::function<void(const LeaderboardRank&)> answer) override;
    void save(const LeaderboardRecord& record, const std::string& identityToken,
              std::function<void(const LeaderboardAnswer&)> answer) override;

    // The address in force (for log lines and tests).
    const std::string& address() const { return config_.address; }

private:
    struct Exchange;

    // Queues a POST of body to path; finish decodes the exchange on the worker and posts the
    // answer, or is handed a failed exchange at once when the request cannot be sent.
    void enqueue(std::string path, std::string body, std::function<void(const Exchange&)> finish);
    // Runs fn on the World's thread during tick, unless this client is gone by then.
    void deliver(std::function<void()> fn);
    void configure(BoardClientConfig config);

    World& world_;
    Limits limits_;
    BoardClientConfig config_;
    std::optional<std::string> configProblem_;
    bool configProblemLogged_ = false;

    // Shared with every posted answer: false once the client is gone, so answers still queued in
    // the World are dropped.
    std::shared_ptr<std::atomic<bool>> alive_;

    http::RequestWorker worker_;
};

}  // namespace zc::board
