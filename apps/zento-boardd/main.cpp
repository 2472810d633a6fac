// zento-boardd: the leaderboard service. Parses the flags, reads the games and the identity key,
// opens the record store and serves the routes of BoardWire.h until SIGINT or SIGTERM; then it
// stops taking connections, lets the requests in flight finish and closes the store.
#include <signal.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "apps/common/BrokenPipe.h"
#include "apps/common/ServiceLog.h"
#include "apps/zento-boardd/BoarddOptions.h"
#include "apps/zento-boardd/GameKeyFile.h"
#include "services/leaderboard/BoardHttpServer.h"
#include "services/leaderboard/BoardService.h"
#include "services/leaderboard/BoardStoreFactory.h"
#include "services/leaderboard/DefaultGameKeys.h"
#include "services/leaderboard/IdentityCheck.h"
#include "services/leaderboard/NonceRegistry.h"
#include "services/leaderboard/PgBoardStore.h"

namespace {

std::int64_t wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    zc::app::ignoreBrokenPipes();
    zc::boardd::BoarddOptions options;
    if (auto exitCode = zc::boardd::parseBoarddOptions(argc, argv, options)) return *exitCode;

    // Blocked in every thread from the start, so only sigwait() below ever sees them.
    const sigset_t signals = zc::app::stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const zc::Log::Sink log = zc::app::stderrSink(options.logLevel);

    zc::board::BoardServiceConfig config;
    config.clock = wallClockMs;
    config.log = log;
    if (options.gamesFile) {
        auto read = zc::boardd::readGameKeysFile(*options.gamesFile);
        if (!read.ok()) {
            std::cerr << "zento-boardd: games file " << options.gamesFile->string() << ": " << read.error
                      << '\n';
            return 1;
        }
        config.games = std::move(read.games);
    } else {
        config.games.push_back({std::string(zc::board::kDefaultGameName),
                                std::string(zc::board::kDefaultGamePublicKey),
                                std::string(zc::board::kDefaultGamePrivateKey)});
    }

    std::string why;
    if (auto verifier = zc::board::identityVerifierFromFile(options.identityKey, &why))
        config.verifyIdentity = std::move(*verifier);
    else
        log(zc::LogLevel::Warn, "every save is refused, for want of the identity key (" + why + ")");

    const bool sqlite = options.database.starts_with("sqlite:");
    if (sqlite) {
        // The file's folder, the data folder by default, is created on first start.
        const std::filesystem::path folder = std::filesystem::path(options.database.substr(7)).parent_path();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (ec) log(zc::LogLevel::Warn, "cannot create the folder " + folder.string() + ": " + ec.message());
    }
    const std::string backend = zc::board::redactPostgresUrl(options.database);
    auto opened = zc::board::openBoardStore(options.database, wallClockMs);
    if (!opened.ok()) {
        std::cerr << "zento-boardd: cannot open the store: " << opened.error << '\n';
        return 1;
    }
    // PostgreSQL brings the registry every process on the database shares; SQLite is one process.
    std::unique_ptr<zc::board::NonceRegistry> nonces = std::move(opened.nonces);
    if (!nonces) nonces = std::make_unique<zc::board::MemoryNonceRegistry>();

    const std::size_t gameCount = config.games.size();
    zc::board::BoardService service(*opened.store, *nonces, std::move(config));
    zc::board::BoardHttpServer http(service, log);
    if (!http.bind(options.bindAddress, options.port, &why)) {
        std::cerr << "zento-boardd: " << why << '\n';
        return 1;
    }
    http.start();
    // An IPv6 address goes in brackets, so the port after the last colon reads as the port.
    const std::string host = options.bindAddress.find(':') == std::string::npos
                                 ? options.bindAddress
                                 : "[" + options.bindAddress + "]";
    log(zc::LogLevel::Info, "listening on " + host + ":" + std::to_string(http.port()) + " with the store " +
                                backend + " for " + std::to_string(gameCount) +
                                (gameCount == 1 ? " game" : " games"));

    int received = 0;
    sigwait(&signals, &received);
    log(zc::LogLevel::Info, std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM") +
                                ": finishing the requests in flight");
    http.stop();
    opened.store.reset();
    log(zc::LogLevel::Info, "stopped");
    return 0;
}
