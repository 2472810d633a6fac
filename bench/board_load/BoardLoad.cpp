/*
 * Runs one closed-loop load: each client thread builds, signs and posts a request, waits for its
 * answer and only then starts the next, so at most plan.clients requests are in flight. The time
 * window is fixed before the threads start and shared by them all. Each thread records into its
 * own tally without a lock, and the tallies are merged into percentiles once every thread has been
 * joined.
 */
#include "bench/board_load/BoardLoad.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>

#include "bench/board_load/BoardFill.h"
#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/RequestSignature.h"

namespace zc::bench {
namespace {

using Steady = std::chrono::steady_clock;

struct ClientTally {
    std::vector<double> latenciesMs;  // 200 answers that arrived in the window
    std::uint64_t failed = 0;
    std::string firstFailure;
};

std::string_view pathOf(BoardOperation operation) {
    switch (operation) {
        case BoardOperation::Save:
            return board::kSavePath;
        case BoardOperation::List:
            return board::kListPath;
        case BoardOperation::Rank:
            return board::kRankPath;
    }
    return board::kListPath;
}

// Player ids and tokens are plain ASCII, so the bodies need no JSON escaping.
std::string bodyFor(const BoardLoadPlan& plan, std::mt19937_64& random) {
    switch (plan.operation) {
        case BoardOperation::Save: {
            // Needs at least one token, or the modulo divides by zero. The same index picks the id
            // and the token, because tokens[i] vouches for p-i.
            const std::size_t player = random() % plan.tokens.size();
            return std::string(R"({"score":{"playername":"Player )") + std::to_string(player) +
                   R"(","playerid":")" + benchPlayerId(std::int64_t(player)) + R"(","points":)" +
                   std::to_string(random() % 1000003) + R"(,"table":")" + kBenchTable + R"(","source":")" +
                   kBenchSource + R"(","fields":{"coins":"500"}},"identity":")" + plan.tokens[player] + "\"}";
        }
        case BoardOperation::List:
            return std::string(R"({"table":")") + kBenchTable + R"(","page":1,"perpage":100})";
        case BoardOperation::Rank:
            // Drawn from the whole board, not just the players that have tokens; plan.records must
            // be above zero.
            return std::string(R"({"table":")") + kBenchTable + R"(","playerid":")" +
                   benchPlayerId(std::int64_t(random() % std::uint64_t(plan.records))) + "\"}";
    }
    return {};
}

void runClient(const BoardLoadPlan& plan, int index, Steady::time_point windowStart,
               Steady::time_point windowEnd, ClientTally& tally) {
    httplib::Client client("127.0.0.1", plan.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(5);
    // Long enough to measure a slow board rather than count its answers as failures.
    client.set_read_timeout(120);
    // A fixed seed per client: the clients draw different players from one another, yet each
    // repeats its own sequence on the next run.
    std::mt19937_64 random(0x5eed + std::uint64_t(index));
    const std::string path(pathOf(plan.operation));
    while (true) {
        const std::string body = bodyFor(plan, random);
        // Timestamp and nonce are made anew for each request, so even the list operation, whose
        // body never changes, does not send the same signed request twice.
        const std::string timestamp = std::to_string(std::time(nullptr));
        const std::string nonce = board::randomNonce();
        const std::string signature =
            board::signRequest(plan.gamePrivateKey, "POST", path, timestamp, nonce, body).value_or("");
        const httplib::Headers headers = {{std::string(board::kGameHeader), plan.gamePublicKey},
                                          {std::string(board::kTimestampHeader), timestamp},
                                          {std::string(board::kNonceHeader), nonce},
                                          {std::string(board::kSignatureHeader), signature}};
        // Taken after the body is built and signed, so that work stays out of the latency, though
        // it still lowers the rate a client can reach.
        const auto sent = Steady::now();
        // The only way out of the loop. A request sent just before the end is still waited for,
        // and its late answer is then dropped, so a run can outlast its window.
        if (sent >= windowEnd) return;
        const auto answer = client.Post(path, headers, body, "application/json");
        const auto done = Steady::now();
        // Answers count when they arrive inside the window, so a board that takes seconds per
        // request still shows its few answers and their latency.
        if (done < windowStart || done > windowEnd) continue;
        if (answer && answer->status == 200) {
            tally.latenciesMs.push_back(std::chrono::duration<double, std::milli>(done - sent).count());
            continue;
        }
        // Only the first failure is described; later ones just add to the count.
        if (tally.failed++ == 0)
            tally.firstFailure =
                answer ? "HTTP " + std::to_string(answer->status) + " " + answer->body.substr(0, 200)
                       : "no answer: " + httplib::to_string(answer.error());
    }
}

// Expects ascending order. The index is rounded down: for 150 values, 0.99 gives 148.5 and so
// index 148, the second largest. The min keeps a fraction of 1 inside the vector.
double percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const auto at = std::min(sorted.size() - 1, std::size_t(fraction * double(sorted.size())));
    return sorted[at];
}

}  // namespace

std::string_view operationName(BoardOperation operation) {
    switch (operation) {
        case BoardOperation::Save:
            return "save";
        case BoardOperation::List:
            return "list";
        case BoardOperation::Rank:
            return "rank";
    }
    return "?";
}

BoardLoadResult runBoardLoad(const BoardLoadPlan& plan) {
    // The window opens only after the warm-up, which leaves time for threads to start and
    // connections to open before anything counts.
    const auto windowStart = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                 std::chrono::duration<double>(plan.warmupSeconds));
    const auto windowEnd = windowStart + std::chrono::duration_cast<Steady::duration>(
                                             std::chrono::duration<double>(plan.seconds));
    // Sized in full before any thread starts, because the threads hold references to its elements
    // and a reallocation would leave those dangling.
    std::vector<ClientTally> tallies(std::size_t(plan.clients));
    {
        // The jthreads join when this block ends, so the tallies are read below only after the
        // last write to them.
        std::vector<std::jthread> clients;
        for (int i = 0; i < plan.clients; ++i)
            clients.emplace_back(
                [&, i] { runClient(plan, i, windowStart, windowEnd, tallies[std::size_t(i)]); });
    }
    BoardLoadResult result;
    result.windowSeconds = plan.seconds;
    std::vector<double> all;
    for (ClientTally& tally : tallies) {
        all.insert(all.end(), tally.latenciesMs.begin(), tally.latenciesMs.end());
        result.failed += tally.failed;
        // This is the message of the lowest-numbered client that failed, not necessarily the
        // earliest failure in time.
        if (result.firstFailure.empty()) result.firstFailure = tally.firstFailure;
    }
    result.answered = all.size();
    // Sorted after merging, since percentiles must come from all the latencies together and cannot
    // be combined from each client's own.
    std::sort(all.begin(), all.end());
    result.p50Ms = percentile(all, 0.50);
    result.p99Ms = percentile(all, 0.99);
    return result;
}

}  // namespace zc::bench
