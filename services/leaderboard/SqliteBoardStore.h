// The embedded leaderboard store: one SQLite file in WAL mode behind one connection. Every statement
// is prepared once when the store opens, and every value reaches SQLite as a bound parameter. The
// connection is guarded by a mutex, so the HTTP server's worker threads may share one store.
//
// Ranks, totals and pages come from a RankIndex in memory, loaded from the file when the store
// opens and kept in step with every save, so a rank costs O(log n) however many records are ahead;
// the page's rows are then read from the file by their ids. The file stays the durable truth.
// The index is exact only while no one else writes the file, so a store owns its file: the
// connection holds SQLite's exclusive lock (locking_mode EXCLUSIVE, WAL index in the process's own
// memory) from open to close. A second store on the same file, in this process or another, and
// any other SQLite client, is refused at once with a message saying the file is in use; several
// service processes on one database use the PostgreSQL store instead.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

#include "services/leaderboard/BoardStore.h"

struct sqlite3;

namespace zc::board {

class RankIndex;

class SqliteBoardStore final : public BoardStore {
public:
    // Creates the file and its tables when missing, and loads every record into the rank index.
    // On failure the message says what went wrong; a file owned by another store is refused.
    static StoreResult<std::unique_ptr<SqliteBoardStore>> open(const std::filesystem::path& file,
                                                               Clock clock);

    ~SqliteBoardStore() override;
    SqliteBoardStore(const SqliteBoardStore&) = delete;
    SqliteBoardStore& operator=(const SqliteBoardStore&) = delete;

    StoreResult<BoardEntry> save(const RecordToSave& record) override;
    StoreResult<ListAnswer> list(const ListQuery& query) override;
    StoreResult<RankAnswer> playerRank(const RankQuery& query) override;

    // Saves committed since the store opened: lets a caller see whether a request changed the
    // file without opening a second connection, which the store's exclusive lock refuses.
    std::uint64_t savesCommitted() const { return savesCommitted_.load(); }

private:
    struct Statements;

    SqliteBoardStore(sqlite3* db, Clock clock);
    // Reads every record of the file into a new index; the index is null after a failure.
    StoreResult<bool> loadIndex();
    // The index, loaded again first if a failure threw the last one away.
    StoreResult<bool> ensureIndex();
    // Fills `entry` from the file's row `rowId` (key of the board, name, points, times, fields).
    StoreResult<bool> readRow(std::int64_t rowId, BoardEntry& entry);
    std::string lastError() const;

    sqlite3* db_;
    Clock clock_;
    std::unique_ptr<Statements> st_;
    std::unique_ptr<RankIndex> index_;
    std::mutex mutex_;
    std::atomic<std::uint64_t> savesCommitted_{0};
};

}  // namespace zc::board
