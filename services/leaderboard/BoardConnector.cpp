#include "services/leaderboard/BoardConnector.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/World.h"
#include "services/http/LocalService.h"
#include "services/leaderboard/DefaultGameKeys.h"
#include "services/leaderboard/EmbeddedBoard.h"
#include "services/leaderboard/HttpLeaderboardClient.h"
#include "services/leaderboard/RequestSignature.h"

namespace zc::board {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kPublicKeyVariable = "ZC_BOARD_PUBLIC_KEY";
constexpr const char* kPrivateKeyVariable = "ZC_BOARD_PRIVATE_KEY";
// A health answer is {"status":"ok"}; anything much longer is no leaderboard's.
constexpr std::size_t kMaxHealthBytes = 1024;

// Where the client goes, and the board served in-process for it, if any.
using Choice = http::LocalChoice<EmbeddedBoard>;

std::unique_ptr<EmbeddedBoard> serveOn(World& world, const std::filesystem::path& dataDir,
                                       const BoardConnectOptions& options, std::uint16_t port,
                                       std::string* why) {
    EmbeddedBoard::Options serve;
    serve.databaseFile = dataDir / kBoardDatabaseFile;
    serve.bind = kLoopback;  // never beyond this machine: zento-boardd is for that
    serve.port = port;
    serve.identityPublicKey =
        options.identityPublicKey.empty() ? dataDir / kIdentityPublicKeyFile : options.identityPublicKey;
    serve.log = http::worldLogSink(world);
    return EmbeddedBoard::start(serve, why);
}

// No --board: a service answering at the default address, else one served in-process there, else
// one served in-process on a free port.
Choice findOrServe(World& world, const std::filesystem::path& dataDir, const BoardConnectOptions& options) {
    return http::findOrServe<EmbeddedBoard>(
        world.log(), options.defaultPort, {"leaderboard", "no leaderboard", "no leaderboards this time"},
        [&](std::uint16_t port) { return boardAnswersHealth(kLoopback, port, options.healthTimeout); },
        [&](std::uint16_t port, std::string* why) { return serveOn(world, dataDir, options, port, why); });
}

}  // namespace

GameKeys gameKeysFrom(const char* publicKey, const char* privateKey, Log& log) {
    const GameKeys defaults{std::string(kDefaultGamePublicKey), std::string(kDefaultGamePrivateKey)};
    const bool hasPublic = publicKey && *publicKey;
    const bool hasPrivate = privateKey && *privateKey;
    if (!hasPublic && !hasPrivate) return defaults;
    if (hasPublic != hasPrivate) {
        log.warn(std::string("leaderboard: ") + kPublicKeyVariable + " and " + kPrivateKeyVariable +
                 " go together, only " + (hasPublic ? kPublicKeyVariable : kPrivateKeyVariable) +
                 " is set; using the default keys");
        return defaults;
    }
    // Any valid address: only the keys are in question here, and the problem text names no key.
    const BoardClientConfig probe{publicKey, privateKey, "127.0.0.1:1"};
    if (auto problem = boardConfigProblem(probe)) {
        log.warn(std::string("leaderboard: ") + kPublicKeyVariable + "/" + kPrivateKeyVariable + ": " +
                 *problem + "; using the default keys");
        return defaults;
    }
    // The service compares the game's key as sent, and the wire's hexadecimal is lower case.
    return GameKeys{asciiLowered(publicKey), asciiLowered(privateKey)};
}

bool boardAnswersHealth(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout) {
    const std::optional<std::string> body =
        http::quickGet(host, port, std::string(kHealthPath), timeout, kMaxHealthBytes);
    if (!body) return false;
    const auto answer = nlohmann::json::parse(*body, nullptr, false);
    return answer.is_object() && answer.contains("status") && answer["status"] == "ok";
}

LeaderboardClient& connectLeaderboard(World& world, const std::optional<std::string>& boardFlag,
                                      const std::filesystem::path& dataDir,
                                      const BoardConnectOptions& options) {
    const GameKeys keys =
        gameKeysFrom(std::getenv(kPublicKeyVariable), std::getenv(kPrivateKeyVariable), world.log());
    const bool flagUsable = boardFlag && parseBoardAddress(*boardFlag);
    if (boardFlag && !flagUsable)
        world.log().error(
            "leaderboard: the --board value is not HOST:PORT, finding the service the default way");

    Choice choice;
    if (flagUsable) {
        choice.address = *boardFlag;
        world.log().info("leaderboard: using the service at " + *boardFlag);
    } else {
        choice = findOrServe(world, dataDir, options);
    }

    BoardClientConfig config{keys.publicKey, keys.privateKey, choice.address};
    if (choice.served && config.publicKey != kDefaultGamePublicKey) {
        world.log().warn(std::string("leaderboard: the in-process service knows the default keys only; ") +
                         kPublicKeyVariable + "/" + kPrivateKeyVariable + " are not used with it");
        config.publicKey = std::string(kDefaultGamePublicKey);
        config.privateKey = std::string(kDefaultGamePrivateKey);
    }

    // Either may go first when the World ends: a request cut off by the board's end is answered
    // to nobody, since the client goes at the same time.
    auto& client =
        world.ownService<LeaderboardClient>(std::make_unique<HttpLeaderboardClient>(world, config));
    if (choice.served) world.ownService<EmbeddedBoard>(std::move(choice.served));
    return client;
}

}  // namespace zc::board
