#include "services/leaderboard/BoardStoreFactory.h"

#include <string_view>
#include <utility>

#include "services/leaderboard/PgBoardStore.h"
#include "services/leaderboard/SqliteBoardStore.h"

namespace zc::board {

OpenedBoardStore openBoardStore(const std::string& setting, Clock clock) {
    OpenedBoardStore opened;
    const std::string_view text(setting);
    if (text.starts_with("sqlite:")) {
        const std::string path(text.substr(7));
        if (path.empty()) {
            opened.error = "sqlite: needs a file path, as in sqlite:/var/lib/zento/board.sqlite";
            return opened;
        }
        auto store = SqliteBoardStore::open(path, std::move(clock));
        if (!store.ok()) {
            opened.error = store.message;
            return opened;
        }
        opened.store = std::move(store.value);
        return opened;
    }
    if (text.starts_with("postgresql://") || text.starts_with("postgres://")) {
        auto store = PgBoardStore::open(setting, std::move(clock));
        if (!store.ok()) {
            opened.error = store.message;
            return opened;
        }
        auto nonces = PgNonceRegistry::open(setting);
        if (!nonces.ok()) {
            opened.error = nonces.message;
            return opened;
        }
        opened.store = std::move(store.value);
        opened.nonces = std::move(nonces.value);
        return opened;
    }
    // A mistyped scheme may still carry a password: it is hidden like in a URL.
    opened.error = "unknown board store \"" + redactPostgresUrl(setting) +
                   "\": use sqlite:PATH, postgresql://USER:PASSWORD@HOST:PORT/DATABASE or postgres://...";
    return opened;
}

}  // namespace zc::board
