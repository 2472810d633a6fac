// Opens the leaderboard's record store from one setting, so zento-boardd chooses its backend by a
// flag: "sqlite:PATH" for one process with its own file, or a PostgreSQL URL
// ("postgresql://user:password@host:port/database", "postgres://" alike) for several processes
// sharing one database, which then share its nonce registry too.
#pragma once

#include <memory>
#include <string>

#include "services/leaderboard/BoardStore.h"
#include "services/leaderboard/NonceRegistry.h"

namespace zc::board {

struct OpenedBoardStore {
    std::unique_ptr<BoardStore> store;      // null on failure
    std::unique_ptr<NonceRegistry> nonces;  // null for SQLite: one process keeps its nonces in memory
    std::string error;                      // why nothing opened; never contains a password

    bool ok() const { return store != nullptr; }
};

OpenedBoardStore openBoardStore(const std::string& setting, Clock clock);

}  // namespace zc::board
