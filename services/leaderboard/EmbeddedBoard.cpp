#include "services/leaderboard/EmbeddedBoard.h"

#include <chrono>
#include <system_error>

#include "services/leaderboard/BoardHttpServer.h"
#include "services/leaderboard/DefaultGameKeys.h"
#include "services/leaderboard/IdentityCheck.h"
#include "services/leaderboard/NonceRegistry.h"
#include "services/leaderboard/SqliteBoardStore.h"

namespace zc::board {

namespace {

std::int64_t wallClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

class RunningBoard final : public EmbeddedBoard {
public:
    RunningBoard(std::unique_ptr<SqliteBoardStore> store, BoardServiceConfig config, Log::Sink log)
        : store_(std::move(store)),
          service_(std::make_unique<BoardService>(*store_, nonces_, std::move(config))),
          http_(std::make_unique<BoardHttpServer>(*service_, std::move(log))) {}

    ~RunningBoard() override {
        // Requests in flight finish before the service and the store they use go away.
        http_->stop();
    }

    bool bind(const std::string& address, std::uint16_t port, std::string* error) {
        return http_->bind(address, port, error);
    }
    void start() { http_->start(); }
    std::uint16_t port() const override { return http_->port(); }

private:
    std::unique_ptr<SqliteBoardStore> store_;
    MemoryNonceRegistry nonces_;
    std::unique_ptr<BoardService> service_;
    std::unique_ptr<BoardHttpServer> http_;
};

}  // namespace

std::unique_ptr<EmbeddedBoard> EmbeddedBoard::start(const Options& options, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::unique_ptr<EmbeddedBoard> {
        if (error) *error = why;
        return nullptr;
    };
    if (options.databaseFile.empty()) return fail("no database file is set");
    if (const auto folder = options.databaseFile.parent_path(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
    }
    auto opened = SqliteBoardStore::open(options.databaseFile, wallClockMs);
    if (!opened.ok()) return fail("cannot open " + options.databaseFile.string() + ": " + opened.message);

    BoardServiceConfig config;
    config.games.push_back(GameKey{std::string(kDefaultGameName), std::string(kDefaultGamePublicKey),
                                   std::string(kDefaultGamePrivateKey)});
    config.clock = wallClockMs;
    config.log = options.log;
    std::string why;
    if (auto verifier = identityVerifierFromFile(options.identityPublicKey, &why)) {
        config.verifyIdentity = std::move(*verifier);
    } else if (options.log) {
        // Said once here; the refusals themselves are the service's to log.
        options.log(LogLevel::Warn,
                    "leaderboard: every save is refused, for want of the identity key (" + why + ")");
    }

    auto board = std::make_unique<RunningBoard>(std::move(opened.value), std::move(config), options.log);
    if (!board->bind(options.bind, options.port, &why)) return fail(why);
    board->start();
    return board;
}

}  // namespace zc::board
