/*
 * Writes the benchmark's rows with one INSERT ... SELECT per backend, where the database generates
 * the row numbers itself, so no row data is sent from here. Both statements take the count, game,
 * table, source and time as parameters 1 to 5 and build the same ids, points and times, so a
 * change to one belongs in the other too. Each fill opens its own connection and closes it on
 * success and on failure.
 */
#include "bench/board_load/BoardFill.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>

namespace zc::bench {
namespace {

// Points are i * 7919 mod 1000003 (a prime), so neighbours by id are far apart on the board.
constexpr const char* kSqliteFill = R"SQL(
INSERT INTO records (game, board_table, source, player_id, player_name, points, saved_at_ms, reached_at_ms)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1)
SELECT ?2, ?3, ?4, 'p-' || i, 'Player ' || i, (i * 7919) % 1000003, ?5 - i % 1000, ?5 - i % 1000 FROM n
)SQL";

// The same rows; the PostgreSQL store keeps its texts as bytes.
constexpr const char* kPostgresFill = R"SQL(
INSERT INTO board_records (game, board_table, source, player_id, player_name, points, saved_at_ms, reached_at_ms)
SELECT convert_to($2, 'UTF8'), convert_to($3, 'UTF8'), convert_to($4, 'UTF8'),
       convert_to('p-' || i, 'UTF8'), convert_to('Player ' || i, 'UTF8'),
       (i * 7919) % 1000003, $5::bigint - i % 1000, $5::bigint - i % 1000
FROM generate_series(0, $1::bigint - 1) AS i
)SQL";

}  // namespace

// Must spell ids as the two INSERT texts do ('p-' || i), since the load clients use it to name
// rows already on the board.
std::string benchPlayerId(std::int64_t index) {
    return "p-" + std::to_string(index);
}

bool fillSqliteBoard(const std::filesystem::path& file, std::int64_t records, std::int64_t nowMs,
                     std::string* error) {
    sqlite3* db = nullptr;
    // The message is read before the close because it belongs to the handle. Closing also rolls
    // back an open transaction, so a failed fill leaves no rows.
    auto fail = [&](const char* what) {
        *error = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        if (db) sqlite3_close(db);
        return false;
    };
    // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return fail("open");
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, kSqliteFill, -1, &insert, nullptr) != SQLITE_OK) return fail("prepare");
    // With records at 3 the recursion yields 0, 1 and 2. Row 0 comes before the bound is tested,
    // so a count below 1 would still insert one row.
    sqlite3_bind_int64(insert, 1, records);
    sqlite3_bind_text(insert, 2, kBenchGame, -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, kBenchTable, -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, kBenchSource, -1, SQLITE_STATIC);
    sqlite3_bind_int64(insert, 5, nowMs);
    const int stepped = sqlite3_step(insert);
    // Finalized before the result is checked, because sqlite3_close refuses a connection that
    // still has a statement.
    sqlite3_finalize(insert);
    if (stepped != SQLITE_DONE) return fail("insert");
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    sqlite3_close(db);
    return true;
}

bool fillPostgresBoard(const std::string& url, std::int64_t records, std::int64_t nowMs, std::string* error) {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(url.c_str()), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        *error = std::string("connect: ") + PQerrorMessage(conn.get());
        return false;
    }
    // Named variables, so the texts outlive the pointers that values holds to them.
    const std::string count = std::to_string(records), now = std::to_string(nowMs);
    const char* values[] = {count.c_str(), kBenchGame, kBenchTable, kBenchSource, now.c_str()};
    auto run = [&](const char* sql, int n, const char* const* params) {
        const std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexecParams(conn.get(), sql, n, nullptr, params, nullptr, nullptr, 0), PQclear);
        if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) return true;
        *error = std::string(PQresultErrorMessage(result.get()));
        return false;
    };
    // One statement is one transaction. ANALYZE afterwards, as autovacuum would do shortly after
    // such a load, so the planner knows the table's size from the first request.
    return run(kPostgresFill, 5, values) && run("ANALYZE board_records", 0, nullptr);
}

}  // namespace zc::bench
