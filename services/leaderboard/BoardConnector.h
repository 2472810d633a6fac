// Which leaderboard service the game uses, found the way the room service is.
//
// With --board HOST:PORT the game is a client of that service and nothing else. Without it, the
// game asks 127.0.0.1:47710 for its health (GET /v1/health, a short time-out): a service answering
// there (zento-boardd, or another copy of the game serving in-process) is used. Otherwise the game
// serves one itself, an EmbeddedBoard with its SQLite file in the data folder, on 127.0.0.1:47710.
// When that port cannot be bound, the health is asked once more (another copy may have started
// serving since the first question; two binds cannot both succeed) and, when nothing answers as a
// leaderboard, the game serves on a free loopback port instead (then only this copy finds it). One
// info line says which.
//
// Unlike rooms, the choice is made once, at start: an HTTP client needs no connect step to hang a
// retry on, and a second copy that finds the first one's board keeps using that address; if the
// first copy quits, its requests fail until the game is restarted.
//
// Configuration. The client gets its whole configuration here: the game's default key pair
// (DefaultGameKeys.h), or the pair in ZC_BOARD_PUBLIC_KEY and ZC_BOARD_PRIVATE_KEY (both or neither;
// a malformed or lone one is a warning, and the default pair is used), and the address chosen
// above. The embedded board knows the default pair only, so while the game serves in-process it
// signs with that pair whatever the variables say (with a warning when they name another). The
// pair from the variables goes to --board's service and to one found answering at 47710.
// LeaderBoardManager later calls init() with its own three settings; the client takes only the
// non-empty ones, so unset settings leave this configuration in force and a set one replaces its
// value (see HttpLeaderboardClient.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/LeaderboardClient.h"

namespace zc {
class Log;
class World;
}  // namespace zc

namespace zc::board {

// The embedded board's database, in the data folder.
inline constexpr const char* kBoardDatabaseFile = "leaderboard.sqlite";
// The public key (PEM) of the identity tokens' issuer, in the data folder; the embedded board
// refuses every save while it is missing.
inline constexpr const char* kIdentityPublicKeyFile = "identity-public.pem";

struct BoardConnectOptions {
    std::uint16_t defaultPort = kDefaultBoardPort;  // tests pick a free one
    std::filesystem::path identityPublicKey;        // empty: dataDir / kIdentityPublicKeyFile
    std::chrono::milliseconds healthTimeout{500};
};

// The key pair the game signs with: the default pair unless both values are given and both are
// 32 hexadecimal characters (answered in lower case, as the wire wants them). A problem is logged
// as a warning, never with a key's value.
struct GameKeys {
    std::string publicKey;
    std::string privateKey;
};
GameKeys gameKeysFrom(const char* publicKey, const char* privateKey, Log& log);

// True when a leaderboard service answers its health route at host:port: 200 and
// {"status":"ok"}, within the time-out for each step and at most a kilobyte of body.
bool boardAnswersHealth(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout);

// The leaderboard client the game should use, owned by the World and provided to it as its
// LeaderboardClient. boardFlag is the --board value, checked as HOST:PORT by the caller; one that
// is not is logged and the default way is taken. While the game serves in-process,
// world.service<EmbeddedBoard>() is that board (owned by the World as well).
LeaderboardClient& connectLeaderboard(World& world, const std::optional<std::string>& boardFlag,
                                      const std::filesystem::path& dataDir,
                                      const BoardConnectOptions& options = {});

}  // namespace zc::board
