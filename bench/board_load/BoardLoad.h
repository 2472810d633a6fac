// The clients of the leaderboard benchmark: a few threads, each one keep-alive HTTP client on
// loopback, sending one kind of signed request back to back for a warm-up and then a measured
// window. Latency is from just before the request is sent to the whole answer read; only
// answers that arrive inside the window count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zc::bench {

enum class BoardOperation { Save, List, Rank };

std::string_view operationName(BoardOperation operation);

struct BoardLoadPlan {
    std::uint16_t port = 0;
    std::string gamePublicKey;
    std::string gamePrivateKey;  // never printed
    BoardOperation operation = BoardOperation::List;
    std::int64_t records = 0;  // players p-0 .. p-(records - 1) exist on the board
    // Saves go to players p-0 .. p-(tokens.size() - 1), tokens[i] vouching for p-i.
    std::vector<std::string> tokens;
    int clients = 8;
    double warmupSeconds = 1;
    double seconds = 10;
};

struct BoardLoadResult {
    std::uint64_t answered = 0;  // 200 answers that arrived in the window
    std::uint64_t failed = 0;    // other answers or no answer, in the window
    std::string firstFailure;    // what the first failure was, for the report
    double windowSeconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
};

BoardLoadResult runBoardLoad(const BoardLoadPlan& plan);

}  // namespace zc::bench
