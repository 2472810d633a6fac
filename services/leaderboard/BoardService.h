// The leaderboard service without its transport: one request in (route, signature headers, body),
// one answer out (HTTP status and JSON body, shaped as BoardWire.h describes). Every request is
// treated as hostile: the body's size, JSON shape, types, UTF-8 and limits, the game's key, the
// signature, the timestamp, the nonce and, for a save, the player's identity token are all checked
// before the store is touched. Thread-safe when its store and nonce registry are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "services/leaderboard/BoardStore.h"
#include "services/leaderboard/BoardWire.h"
#include "services/leaderboard/NonceRegistry.h"

namespace zc::board {

struct GameKey {
    std::string game;        // the store's game name, e.g. "zento-corvels"
    std::string publicKey;   // 32 lowercase hexadecimal characters
    std::string privateKey;  // 32 hexadecimal characters; never logged
};

// BoardError::None when the token is valid for the player at that moment, else why not
// (IdentityMissing, IdentityInvalid, IdentityExpired, IdentityMismatch).
using IdentityVerifier =
    std::function<BoardError(std::string_view token, std::string_view playerId, std::int64_t nowSeconds)>;

struct ServiceRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query
    // The signature headers' texts; empty when missing.
    std::string game;
    std::string timestamp;
    std::string nonce;
    std::string signature;
    std::string body;
    std::string peer;  // the client's address, for log lines
};

struct ServiceAnswer {
    int status = 200;
    std::string body;  // JSON
};

struct BoardServiceConfig {
    std::vector<GameKey> games;
    IdentityVerifier verifyIdentity;  // unset: every save is refused as IdentityInvalid
    Clock clock;                      // ms since 1970 UTC
    Log::Sink log;                    // thread-safe; may be unset
};

class BoardService {
public:
    BoardService(BoardStore& store, NonceRegistry& nonces, BoardServiceConfig config);
    ServiceAnswer handle(const ServiceRequest& request) const;

private:
    BoardStore& store_;
    NonceRegistry& nonces_;
    BoardServiceConfig config_;
};

}  // namespace zc::board
