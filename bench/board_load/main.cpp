// board_load: how fast the leaderboard service answers over HTTP on a full board.
//
// For each backend and board size: fills a fresh store with that many records (BoardFill.h),
// serves it with BoardHttpServer + BoardService on a free loopback port, then drives saves (with
// identity tokens), top pages (100 rows) and player ranks from concurrent keep-alive clients
// (BoardLoad.h), one operation at a time. Prints one line per backend, size and operation:
//
//   board_load: BACKEND records N OP req/s R p50-ms X p99-ms Y n ANSWERS failed F [target ...: met|MISSED]
//
// PostgreSQL runs on a private server (tests/support/PrivatePostgres.h, started with fsync off)
// when it is installed; otherwise its lines say skipped.
#include <stdlib.h>

#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/BrokenPipe.h"
#include "bench/board_load/BoardFill.h"
#include "bench/board_load/BoardLoad.h"
#include "services/identity/IdentityToken.h"
#include "services/leaderboard/BoardHttpServer.h"
#include "services/leaderboard/BoardService.h"
#include "services/leaderboard/IdentityCheck.h"
#include "services/leaderboard/NonceRegistry.h"
#include "services/leaderboard/PgBoardStore.h"
#include "services/leaderboard/SqliteBoardStore.h"
#ifdef ZC_BOARD_LOAD_POSTGRES
#include "tests/support/PrivatePostgres.h"
#endif

namespace {

using namespace zc;
using namespace zc::bench;

// The bench's own game key pair; any 32 hex digits do.
const board::GameKey kGame{kBenchGame, "0123456789abcdef0123456789abcdef",
                           "fedcba9876543210fedcba9876543210"};
// Players that save: each gets a token up front, since signing one costs more than a request.
constexpr std::size_t kSavingPlayers = 2000;
// Room for every request of a run, so the registry never refuses one as full.
constexpr std::size_t kNonceCapacity = 20'000'000;

struct Target {
    double perSecond;
    double p99Ms;
};

// The targets hold for SQLite with a million records or more.
std::optional<Target> targetFor(const std::string& backend, std::int64_t records, BoardOperation operation) {
    if (backend != "sqlite" || records < 1'000'000) return std::nullopt;
    return Target{operation == BoardOperation::Rank ? 10'000.0 : 5'000.0, 10.0};
}

std::int64_t wallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Settings {
    std::vector<std::int64_t> records;
    int clients = 8;
    double seconds = 10;
};

// Serves the store and runs the three operations against it, printing a line for each.
bool measure(const std::string& backend, board::BoardStore& store, std::int64_t records,
             const Settings& settings, const identity::KeyPair& keys) {
    std::string why;
    auto verifier = board::identityVerifierFromPem(keys.publicPem, &why);
    if (!verifier) {
        std::cerr << "board_load: " << why << '\n';
        return false;
    }
    board::MemoryNonceRegistry nonces(kNonceCapacity);
    board::BoardServiceConfig config;
    config.games = {kGame};
    config.verifyIdentity = std::move(*verifier);
    config.clock = wallMs;
    config.log = [](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) std::cerr << "board_load: service: " << line << '\n';
    };
    const board::BoardService service(store, nonces, std::move(config));
    board::BoardHttpServer server(service, nullptr);
    if (!server.bind("127.0.0.1", 0, &why)) {
        std::cerr << "board_load: " << why << '\n';
        return false;
    }
    server.start();

    const std::int64_t now = wallMs() / 1000;
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < std::min<std::size_t>(kSavingPlayers, std::size_t(records)); ++i)
        tokens.push_back(identity::signIdentityToken(keys.privatePem, benchPlayerId(std::int64_t(i)), now,
                                                     now + identity::kMaxIdentityLifetimeSeconds)
                             .value_or(""));

    for (const BoardOperation operation :
         {BoardOperation::Save, BoardOperation::List, BoardOperation::Rank}) {
        BoardLoadPlan plan;
        plan.port = server.port();
        plan.gamePublicKey = kGame.publicKey;
        plan.gamePrivateKey = kGame.privateKey;
        plan.operation = operation;
        plan.records = records;
        plan.tokens = tokens;
        plan.clients = settings.clients;
        plan.seconds = settings.seconds;
        const BoardLoadResult result = runBoardLoad(plan);
        const double rate = double(result.answered) / result.windowSeconds;
        // req/s below 10 is printed with a decimal, and n says how many answers the percentiles rest on.
        std::printf(
            "board_load: %-8s records %8lld %s req/s %8.*f p50-ms %8.2f p99-ms %8.2f n %llu failed %llu",
            backend.c_str(), static_cast<long long>(records), std::string(operationName(operation)).c_str(),
            rate < 10 ? 1 : 0, rate, result.p50Ms, result.p99Ms,
            static_cast<unsigned long long>(result.answered), static_cast<unsigned long long>(result.failed));
        if (const auto target = targetFor(backend, records, operation)) {
            const bool met = rate >= target->perSecond && result.p99Ms <= target->p99Ms && result.failed == 0;
            std::printf("  target >= %.0f/s, p99 <= %.0f ms: %s", target->perSecond, target->p99Ms,
                        met ? "met" : "MISSED");
        }
        // Latencies longer than the window never arrive inside it, so few answers mean low percentiles.
        if (result.answered < 20) std::printf("  (few answers: the percentiles understate; raise --seconds)");
        std::printf("\n");
        std::fflush(stdout);
        if (result.failed > 0) std::cerr << "board_load:   first failure: " << result.firstFailure << '\n';
    }
    server.stop();
    return true;
}

bool runSqlite(std::int64_t records, const Settings& settings, const identity::KeyPair& keys) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zc-board-load-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "board_load: cannot make a scratch folder\n";
        return false;
    }
    const std::filesystem::path dir = pattern, file = dir / "board.sqlite";
    bool ok = false;
    {
        std::string why;
        // Opened once for its schema, filled, then opened again to serve.
        auto created = board::SqliteBoardStore::open(file, wallMs);
        if (!created.ok()) why = created.message;
        created.value.reset();
        if (why.empty() && fillSqliteBoard(file, records, wallMs(), &why)) {
            auto opened = board::SqliteBoardStore::open(file, wallMs);
            if (opened.ok())
                ok = measure("sqlite", *opened.value, records, settings, keys);
            else
                why = opened.message;
        }
        if (!why.empty()) std::cerr << "board_load: sqlite: " << why << '\n';
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ok;
}

void printSkipped(const std::string& reason, std::int64_t records) {
    for (const BoardOperation operation : {BoardOperation::Save, BoardOperation::List, BoardOperation::Rank})
        std::printf("board_load: %-8s records %8lld %s skipped: %s\n", "postgres",
                    static_cast<long long>(records), std::string(operationName(operation)).c_str(),
                    reason.c_str());
}

bool runPostgres(std::int64_t records, const Settings& settings, const identity::KeyPair& keys) {
#ifdef ZC_BOARD_LOAD_POSTGRES
    using zc::testing::PrivatePostgres;
    if (!PrivatePostgres::installed()) {
        printSkipped("PostgreSQL 15 is not installed", records);
        return true;
    }
    std::string why;
    PrivatePostgres* server = PrivatePostgres::shared(&why);
    const std::string database = server ? server->freshDatabase(&why) : std::string();
    if (database.empty()) {
        std::cerr << "board_load: postgres: " << why << '\n';
        return false;
    }
    const std::string url = server->url(database);
    auto created = board::PgBoardStore::open(url, wallMs);
    if (!created.ok()) {
        std::cerr << "board_load: postgres: " << created.message << '\n';
        return false;
    }
    created.value.reset();
    if (!fillPostgresBoard(url, records, wallMs(), &why)) {
        std::cerr << "board_load: postgres: " << why << '\n';
        return false;
    }
    auto opened = board::PgBoardStore::open(url, wallMs);
    if (!opened.ok()) {
        std::cerr << "board_load: postgres: " << opened.message << '\n';
        return false;
    }
    return measure("postgres", *opened.value, records, settings, keys);
#else
    (void)settings;
    (void)keys;
    printSkipped("built without the test support library", records);
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    zc::app::ignoreBrokenPipes();
    CLI::App cli{"board_load: leaderboard requests per second and latency over loopback HTTP", "board_load"};
    std::string backend = "both";
    Settings settings;
    settings.records = {100'000, 1'000'000};
    cli.add_option("--backend", backend, "sqlite, postgres or both")
        ->capture_default_str()
        ->check(CLI::IsMember({"sqlite", "postgres", "both"}));
    cli.add_option("--records", settings.records, "board sizes, comma-separated")
        ->delimiter(',')
        ->capture_default_str()
        ->check(CLI::Range(std::int64_t(1), std::int64_t(50'000'000)));
    cli.add_option("--clients", settings.clients, "concurrent client threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    cli.add_option("--seconds", settings.seconds, "measured seconds per operation (after 1 s of warm-up)")
        ->capture_default_str()
        ->check(CLI::Range(0.5, 3600.0));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    // The range check lets NaN through, since it compares false with both ends.
    if (!std::isfinite(settings.seconds)) {
        std::cerr << "board_load: --seconds must be a number from 0.5 to 3600\n";
        return 2;
    }

    const auto keys = identity::makeKeyPair();
    if (!keys) {
        std::cerr << "board_load: cannot make an identity key pair\n";
        return 1;
    }
    bool ok = true;
    for (const std::int64_t records : settings.records) {
        if (backend != "postgres") ok = runSqlite(records, settings, *keys) && ok;
        if (backend != "sqlite") ok = runPostgres(records, settings, *keys) && ok;
    }
    return ok ? 0 : 1;
}
