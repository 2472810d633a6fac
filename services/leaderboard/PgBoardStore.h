// The leaderboard store on PostgreSQL, for several zento-boardd processes sharing one database. It
// answers exactly what the SQLite store answers: ranks are computed from the rows at read time, and
// a save is one transaction, so concurrent writers in other processes never skew a rank.
//
// Texts (ids, names, fields) are kept as bytes, so any byte string survives verbatim and compares
// byte by byte, as in SQLite. Every value travels as a bound parameter of a prepared statement.
// One connection per object, guarded by a mutex; a dropped connection is re-established once per
// call and the call retried. Messages never carry the URL's password.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "services/leaderboard/BoardStore.h"
#include "services/leaderboard/NonceRegistry.h"

namespace zc::board {

namespace pg {
class Connection;
}

// The URL with its password (in the user part or a password= option) replaced by "***", for logs
// and messages. Text that is no URL comes back with any password= value hidden all the same.
std::string redactPostgresUrl(std::string_view url);

class PgBoardStore final : public BoardStore {
public:
    // url: postgresql://user:password@host:port/database (or postgres://). Creates the tables when
    // missing; several processes may do so at once.
    static StoreResult<std::unique_ptr<PgBoardStore>> open(const std::string& url, Clock clock);

    ~PgBoardStore() override;
    PgBoardStore(const PgBoardStore&) = delete;
    PgBoardStore& operator=(const PgBoardStore&) = delete;

    StoreResult<BoardEntry> save(const RecordToSave& record) override;
    StoreResult<ListAnswer> list(const ListQuery& query) override;
    StoreResult<RankAnswer> playerRank(const RankQuery& query) override;

private:
    PgBoardStore(std::unique_ptr<pg::Connection> conn, Clock clock);
    StoreResult<BoardEntry> saveOnce(const RecordToSave& record, std::int64_t now);
    StoreResult<ListAnswer> listOnce(const ListQuery& query, std::int64_t now, bool withTotal);

    std::unique_ptr<pg::Connection> conn_;
    Clock clock_;
    std::mutex mutex_;
};

// The nonces of accepted requests in one table shared by every process on the database, so a
// request replayed to another process is refused as well. Rows older than the window are purged
// about once a window.
class PgNonceRegistry final : public NonceRegistry {
public:
    static StoreResult<std::unique_ptr<PgNonceRegistry>> open(const std::string& url);

    ~PgNonceRegistry() override;
    PgNonceRegistry(const PgNonceRegistry&) = delete;
    PgNonceRegistry& operator=(const PgNonceRegistry&) = delete;

    bool claim(std::string_view game, std::string_view nonce, std::int64_t nowMs,
               std::int64_t windowMs) override;

private:
    explicit PgNonceRegistry(std::unique_ptr<pg::Connection> conn);

    std::unique_ptr<pg::Connection> conn_;
    std::optional<std::int64_t> lastPurgeMs_;
    std::mutex mutex_;
};

}  // namespace zc::board
