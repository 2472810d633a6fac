#include "services/leaderboard/PgBoardStore.h"

#include <endian.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zc::board {

namespace {

constexpr std::int64_t kSchemaVersion = 1;
// Taken for the length of the schema transaction, so processes starting together create the
// tables one after the other (concurrent CREATE TABLE IF NOT EXISTS can collide in the catalogue).
constexpr std::int64_t kSchemaLockKey = 0x7a63'626f'6172'6401LL;

constexpr Oid kInt8 = 20;
constexpr Oid kBytea = 17;
constexpr Oid kInt8Array = 1016;

// Texts are bytea: any byte string is kept verbatim (no encoding check, NUL allowed) and compares
// byte by byte, which is the order SQLite uses, so both backends break ties the same way.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS board_records (
    id            BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    game          BYTEA  NOT NULL,
    board_table   BYTEA  NOT NULL,
    source        BYTEA  NOT NULL,
    player_id     BYTEA  NOT NULL,
    player_name   BYTEA  NOT NULL,
    points        BIGINT NOT NULL,
    saved_at_ms   BIGINT NOT NULL,
    reached_at_ms BIGINT NOT NULL,
    UNIQUE (game, board_table, source, player_id)
);
CREATE INDEX IF NOT EXISTS board_records_by_player ON board_records (game, board_table, player_id);
-- One index per list order, each in exactly the order of the list (a btree scanned backwards would
-- reverse the tie order too), with or without a source, so a page is read off an index instead of
-- sorting the board. saved_at_ms comes last: it changes no order (the columns before it already
-- name one record) but lets a window's condition be checked in the index, and every column the
-- page and the counts need is there, so they can be index-only scans.
CREATE INDEX IF NOT EXISTS board_records_highest
    ON board_records (game, board_table, points DESC, reached_at_ms, player_id, source, saved_at_ms);
CREATE INDEX IF NOT EXISTS board_records_lowest
    ON board_records (game, board_table, points, reached_at_ms, player_id, source, saved_at_ms);
CREATE INDEX IF NOT EXISTS board_records_source_highest
    ON board_records (game, board_table, source, points DESC, reached_at_ms, player_id, saved_at_ms);
CREATE INDEX IF NOT EXISTS board_records_source_lowest
    ON board_records (game, board_table, source, points, reached_at_ms, player_id, saved_at_ms);
-- The records of a time window, so its total (and a count ahead, when the window is the smaller
-- range) reads only the window.
CREATE INDEX IF NOT EXISTS board_records_by_save ON board_records (game, board_table, saved_at_ms, source) INCLUDE (points);
-- Superseded by board_records_lowest, which starts with the same columns; one index fewer to
-- update on every save.
DROP INDEX IF EXISTS board_records_by_points;
CREATE TABLE IF NOT EXISTS board_record_fields (
    record_id BIGINT NOT NULL REFERENCES board_records (id) ON DELETE CASCADE,
    name      BYTEA  NOT NULL,
    value     BYTEA  NOT NULL,
    PRIMARY KEY (record_id, name)
);
CREATE TABLE IF NOT EXISTS board_nonces (
    game          BYTEA  NOT NULL,
    nonce         BYTEA  NOT NULL,
    claimed_at_ms BIGINT NOT NULL,
    PRIMARY KEY (game, nonce)
);
CREATE INDEX IF NOT EXISTS board_nonces_by_time ON board_nonces (claimed_at_ms);
)SQL";

// The old row's points decide reached_at_ms: a save with unchanged points keeps the moment the
// score was first reached, so among equal scores whoever got there first stays ahead.
constexpr const char* kUpsert = R"SQL(
INSERT INTO board_records AS r (game, board_table, source, player_id, player_name, points, saved_at_ms, reached_at_ms)
VALUES ($1, $2, $3, $4, $5, $6, $7, $7)
ON CONFLICT (game, board_table, source, player_id) DO UPDATE SET
    player_name   = EXCLUDED.player_name,
    reached_at_ms = CASE WHEN r.points = EXCLUDED.points THEN r.reached_at_ms ELSE EXCLUDED.saved_at_ms END,
    points        = EXCLUDED.points,
    saved_at_ms   = EXCLUDED.saved_at_ms
RETURNING id, saved_at_ms, reached_at_ms
)SQL";

// Ranks count only points, so equal points share a rank; the row order breaks ties by who reached
// the score first, then by player id and source, so every request sees the same order.
//
// A page walks the index of its order (board_records_highest or _lowest, or their source variants
// when $4 names one): the inner select reads only index columns, so skipping the rows before the
// page is an index-only scan, and just the page's rows are fetched from the table. The records of
// one game and table are unique by (source, player_id), which joins the page back to its rows.
#define ZC_PG_BOARD_PAGE_SQL(DIR)                                                                         \
    "SELECT r.id, r.source, r.player_id, r.player_name, r.points, r.saved_at_ms, r.reached_at_ms"         \
    " FROM (SELECT source, player_id, points, reached_at_ms FROM board_records"                           \
    "  WHERE game = $1 AND board_table = $2 AND saved_at_ms >= $3 AND ($4::bytea IS NULL OR source = $4)" \
    "  ORDER BY points " DIR                                                                              \
    ", reached_at_ms, player_id, source LIMIT $5 OFFSET $6) AS page"                                      \
    " JOIN board_records r ON r.game = $1 AND r.board_table = $2"                                         \
    "  AND r.source = page.source AND r.player_id = page.player_id"                                       \
    " ORDER BY page.points " DIR ", page.reached_at_ms, page.player_id, page.source"

constexpr const char* kPageHighest = ZC_PG_BOARD_PAGE_SQL("DESC");
constexpr const char* kPageLowest = ZC_PG_BOARD_PAGE_SQL("ASC");
#undef ZC_PG_BOARD_PAGE_SQL

// The records with strictly better points than $5, which are exactly the records ranked ahead of
// any record with those points: a range count on the same indexes, or on board_records_by_save
// when the window holds fewer records than the range.
#define ZC_PG_BOARD_AHEAD_SQL(CMP)                                                                       \
    "SELECT COUNT(*) FROM board_records"                                                                 \
    " WHERE game = $1 AND board_table = $2 AND saved_at_ms >= $3 AND ($4::bytea IS NULL OR source = $4)" \
    "  AND points " CMP " $5"

constexpr const char* kAheadHighest = ZC_PG_BOARD_AHEAD_SQL(">");
constexpr const char* kAheadLowest = ZC_PG_BOARD_AHEAD_SQL("<");
#undef ZC_PG_BOARD_AHEAD_SQL

// The player's own records, one per source at most, each with its rank on the board: a few rows
// found by board_records_by_player, each with a count of the records ahead. The count sits in the
// select list, so it runs only for the rows the page keeps.
#define ZC_PG_BOARD_PLAYER_SQL(DIR, CMP)                                                           \
    "SELECT r.id, r.source, r.player_id, r.player_name, r.points, r.saved_at_ms, r.reached_at_ms," \
    "  1 + (SELECT COUNT(*) FROM board_records b"                                                  \
    "   WHERE b.game = $1 AND b.board_table = $2 AND b.saved_at_ms >= $3"                          \
    "    AND ($4::bytea IS NULL OR b.source = $4) AND b.points " CMP                               \
    " r.points)"                                                                                   \
    " FROM board_records r"                                                                        \
    " WHERE r.game = $1 AND r.board_table = $2 AND r.player_id = $5 AND r.saved_at_ms >= $3"       \
    "  AND ($4::bytea IS NULL OR r.source = $4)"                                                   \
    " ORDER BY r.points " DIR ", r.reached_at_ms, r.source LIMIT $6 OFFSET $7"

constexpr const char* kPlayerHighest = ZC_PG_BOARD_PLAYER_SQL("DESC", ">");
constexpr const char* kPlayerLowest = ZC_PG_BOARD_PLAYER_SQL("ASC", "<");
#undef ZC_PG_BOARD_PLAYER_SQL

// Counted from an index alone (board_records_by_save for a window, an order index or
// board_records_by_player otherwise) as long as the visibility map is current.
constexpr const char* kCount = R"SQL(
SELECT COUNT(*) FROM board_records
WHERE game = $1 AND board_table = $2 AND saved_at_ms >= $3 AND ($4::bytea IS NULL OR source = $4)
  AND ($5::bytea IS NULL OR player_id = $5)
)SQL";

// Insert or nothing: an existing claim is taken over only when it is older than the window, so of
// two processes claiming one nonce at once exactly one gets a row back.
constexpr const char* kClaim = R"SQL(
INSERT INTO board_nonces AS n (game, nonce, claimed_at_ms) VALUES ($1, $2, $3)
ON CONFLICT (game, nonce) DO UPDATE SET claimed_at_ms = EXCLUDED.claimed_at_ms
WHERE n.claimed_at_ms < $4
RETURNING claimed_at_ms
)SQL";

std::string percentDecode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Every string that may be the password, read generously: libpq's own reading of the user part
// (up to the first '@' or '/') and the widest one (up to the last '@'), plus any password= option.
std::vector<std::string> secretsIn(std::string_view url) {
    std::vector<std::string> found;
    auto add = [&](std::string_view s) {
        if (s.empty()) return;
        found.emplace_back(s);
        std::string decoded = percentDecode(s);
        if (decoded != s && !decoded.empty()) found.push_back(std::move(decoded));
        // A password with a URL delimiter in it is cut there by libpq, which may then quote a piece
        // of it as another option's value ("invalid integer value for port"): hide the pieces too.
        for (std::size_t from = 0; from < s.size();) {
            const std::size_t cut = std::min(s.find_first_of("/:@?#&", from), s.size());
            if (cut > from && cut - from < s.size()) found.emplace_back(s.substr(from, cut - from));
            from = cut + 1;
        }
    };
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
        const std::string_view rest = url.substr(scheme + 3);
        const std::string_view head = rest.substr(0, rest.find('?'));
        for (const auto at : {head.rfind('@'), rest.find_first_of("@/")}) {
            if (at == std::string_view::npos || rest[at] != '@') continue;
            const std::string_view user = rest.substr(0, at);
            if (const auto colon = user.find(':'); colon != std::string_view::npos)
                add(user.substr(colon + 1));
        }
    }
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (std::size_t at = lower.find("password"); at != std::string::npos;
         at = lower.find("password", at + 1)) {
        std::size_t v = at + 8;
        while (v < url.size() && url[v] == ' ') ++v;
        if (v >= url.size() || url[v] != '=') continue;
        ++v;
        while (v < url.size() && url[v] == ' ') ++v;
        std::size_t end = v;
        if (v < url.size() && url[v] == '\'') {
            end = url.find('\'', v + 1);
            add(url.substr(v + 1, end == std::string_view::npos ? std::string_view::npos : end - v - 1));
            continue;
        }
        while (end < url.size() && url[end] != '&' && url[end] != ' ') ++end;
        add(url.substr(v, end - v));
    }
    // The longest first, so a password that contains another candidate is hidden whole.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return found;
}

std::string hide(std::string text, const std::vector<std::string>& secrets) {
    for (const auto& secret : secrets) {
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

bool isPostgresUrl(std::string_view url) {
    return url.starts_with("postgresql://") || url.starts_with("postgres://");
}

}  // namespace

std::string redactPostgresUrl(std::string_view url) {
    return hide(std::string(url), secretsIn(url));
}

namespace pg {

// The values of one statement, every one bound: bytea and int8 in binary, arrays as text.
class Params {
public:
    Params& bytes(std::string_view v) { return add(std::string(v), 1, false); }
    Params& bytesOrNull(const std::optional<std::string>& v) { return v ? bytes(*v) : add({}, 1, true); }
    Params& int8(std::int64_t v) {
        const std::uint64_t be = htobe64(static_cast<std::uint64_t>(v));
        return add(std::string(reinterpret_cast<const char*>(&be), sizeof be), 1, false);
    }
    Params& text(std::string v) { return add(std::move(v), 0, false); }

    int size() const { return static_cast<int>(data_.size()); }
    std::vector<const char*> values() const {
        std::vector<const char*> out;
        for (std::size_t i = 0; i < data_.size(); ++i) out.push_back(null_[i] ? nullptr : data_[i].data());
        return out;
    }
    std::vector<int> lengths() const {
        std::vector<int> out;
        for (const auto& d : data_) out.push_back(static_cast<int>(d.size()));
        return out;
    }
    const std::vector<int>& formats() const { return formats_; }

private:
    Params& add(std::string v, int format, bool null) {
        data_.push_back(std::move(v));
        formats_.push_back(format);
        null_.push_back(null);
        return *this;
    }
    std::vector<std::string> data_;
    std::vector<int> formats_;
    std::vector<bool> null_;
};

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

struct Prepared {
    const char* name;
    const char* sql;
    std::vector<Oid> types;
};

std::int64_t int8At(const PGresult* r, int row, int col) {
    std::uint64_t be = 0;
    if (PQgetlength(r, row, col) != sizeof be) return 0;
    std::memcpy(&be, PQgetvalue(r, row, col), sizeof be);
    return static_cast<std::int64_t>(be64toh(be));
}

std::string bytesAt(const PGresult* r, int row, int col) {
    return std::string(PQgetvalue(r, row, col), static_cast<std::size_t>(PQgetlength(r, row, col)));
}

class Connection {
public:
    Connection(std::string url, std::vector<Prepared> statements)
        : url_(std::move(url)), secrets_(secretsIn(url_)), statements_(std::move(statements)) {}
    ~Connection() { drop(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool alive() const { return conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK; }

    // Connects afresh; empty on success, else why (without the password).
    std::optional<std::string> connectOnly() {
        drop();
        // Earlier entries are defaults: whatever the URL itself says wins.
        const char* keys[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
        const char* values[] = {"10", "zento-boardd", url_.c_str(), nullptr};
        conn_ = PQconnectdbParams(keys, values, 1);
        if (conn_ == nullptr) return "cannot connect to " + redactPostgresUrl(url_) + ": out of memory";
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::string why = "cannot connect to " + redactPostgresUrl(url_) + ": " + lastError();
            drop();
            return why;
        }
        // "relation already exists, skipping" and the like are of no interest on stderr.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        return std::nullopt;
    }

    std::optional<std::string> prepareAll() {
        for (const auto& st : statements_) {
            Result r(PQprepare(conn_, st.name, st.sql, static_cast<int>(st.types.size()), st.types.data()));
            if (!is(r, PGRES_COMMAND_OK)) return std::string("prepare ") + st.name + ": " + error(r);
        }
        return std::nullopt;
    }

    std::optional<std::string> connect() {
        if (auto why = connectOnly()) return why;
        if (auto why = prepareAll()) {
            drop();
            return why;
        }
        return std::nullopt;
    }

    Result exec(const char* name, const Params& p) {
        if (conn_ == nullptr) return nullptr;
        const auto values = p.values();
        const auto lengths = p.lengths();
        return Result(
            PQexecPrepared(conn_, name, p.size(), values.data(), lengths.data(), p.formats().data(), 1));
    }

    // For one-off statements with values (the schema lock).
    Result execParams(const char* sql, const Params& p) {
        if (conn_ == nullptr) return nullptr;
        const auto values = p.values();
        const auto lengths = p.lengths();
        return Result(PQexecParams(conn_, sql, p.size(), nullptr, values.data(), lengths.data(),
                                   p.formats().data(), 1));
    }

    // Statements without values: transaction control and the schema.
    bool command(const char* sql) {
        if (conn_ == nullptr) return false;
        Result r(PQexec(conn_, sql));
        if (is(r, PGRES_COMMAND_OK)) return true;
        lastFailure_ = error(r);
        return false;
    }

    static bool is(const Result& r, ExecStatusType want) { return r && PQresultStatus(r.get()) == want; }

    std::string error(const Result& r) const {
        std::string why = r ? PQresultErrorMessage(r.get()) : "";
        if (why.empty()) why = lastError();
        return why;
    }
    std::string lastError() const {
        std::string why = conn_ ? PQerrorMessage(conn_) : "no connection to the database";
        while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.pop_back();
        if (why.empty()) why = "unknown failure";
        return hide(std::move(why), secrets_);
    }
    const std::string& lastFailure() const { return lastFailure_; }
    std::string clean(std::string text) const {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        return hide(std::move(text), secrets_);
    }

    // Runs op; when it failed because the connection dropped, connects again once and reruns it.
    template <class T, class Op>
    StoreResult<T> withRetry(Op&& op) {
        if (!alive()) {
            if (auto why = connect()) return StoreResult<T>::failure(StoreStatus::StorageFailure, *why);
        }
        StoreResult<T> result = op();
        if (result.status == StoreStatus::StorageFailure && !alive()) {
            if (auto why = connect())
                return StoreResult<T>::failure(StoreStatus::StorageFailure, result.message + "; " + *why);
            result = op();
        }
        return result;
    }

private:
    void drop() {
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
    }

    std::string url_;
    std::vector<std::string> secrets_;
    std::vector<Prepared> statements_;
    PGconn* conn_ = nullptr;
    std::string lastFailure_;
};

// Rolls back unless committed.
class Transaction {
public:
    Transaction(Connection& c, const char* begin) : c_(c), open_(c.command(begin)) {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (open_ && c_.alive()) c_.command("ROLLBACK");
    }
    bool began() const { return open_; }
    bool commit() {
        open_ = false;
        return c_.command("COMMIT");
    }

private:
    Connection& c_;
    bool open_;
};

// Creates what is missing, one process at a time, and refuses a schema newer than this program's.
std::optional<std::string> ensureSchema(Connection& c) {
    auto fail = [&](const char* step, std::string why) { return std::string(step) + ": " + std::move(why); };
    Transaction tx(c, "BEGIN");
    if (!tx.began()) return fail("schema", c.lastFailure());
    if (!Connection::is(c.execParams("SELECT pg_advisory_xact_lock($1)", Params().int8(kSchemaLockKey)),
                        PGRES_TUPLES_OK))
        return fail("schema lock", c.lastError());
    if (!c.command("CREATE TABLE IF NOT EXISTS board_schema (version BIGINT NOT NULL)"))
        return fail("schema", c.lastFailure());
    Result version(c.execParams("SELECT COALESCE(MAX(version), 0)::int8 FROM board_schema", Params()));
    if (!Connection::is(version, PGRES_TUPLES_OK) || PQntuples(version.get()) != 1)
        return fail("schema version", c.error(version));
    const std::int64_t found = int8At(version.get(), 0, 0);
    if (found > kSchemaVersion)
        return "the database has schema version " + std::to_string(found) + ", newer than this program's " +
               std::to_string(kSchemaVersion);
    if (!c.command(kSchema)) return fail("schema", c.lastFailure());
    if (found == 0 && !Connection::is(c.execParams("INSERT INTO board_schema (version) VALUES ($1)",
                                                   Params().int8(kSchemaVersion)),
                                      PGRES_COMMAND_OK))
        return fail("schema version", c.lastError());
    if (!tx.commit()) return fail("schema", c.lastFailure());
    return std::nullopt;
}

// Connects, brings the schema up to date and prepares the statements.
std::optional<std::string> start(Connection& c) {
    if (auto why = c.connectOnly()) return why;
    // A generic plan knows neither whether a source is given nor how wide the window is, so it
    // cannot choose the index; a plan made for the values folds the unused filters away and picks
    // the smaller range (the window or the records ahead). Planning costs far less than the wrong scan.
    if (!c.command("SET plan_cache_mode = force_custom_plan")) return "session: " + c.lastFailure();
    if (auto why = ensureSchema(c)) return why;
    return c.prepareAll();
}

}  // namespace pg

namespace {

std::vector<pg::Prepared> storeStatements() {
    const std::vector<Oid> filters = {kBytea, kBytea, kInt8, kBytea, kBytea};
    std::vector<Oid> listTypes = filters;
    listTypes.insert(listTypes.end(), {kInt8, kInt8});
    return {
        {"upsert", kUpsert, {kBytea, kBytea, kBytea, kBytea, kBytea, kInt8, kInt8}},
        {"delete_fields", "DELETE FROM board_record_fields WHERE record_id = $1", {kInt8}},
        {"insert_field",
         "INSERT INTO board_record_fields (record_id, name, value) VALUES ($1, $2, $3)",
         {kInt8, kBytea, kBytea}},
        {"fields_of",
         "SELECT record_id, name, value FROM board_record_fields WHERE record_id = ANY($1)",
         {kInt8Array}},
        {"page_highest", kPageHighest, {kBytea, kBytea, kInt8, kBytea, kInt8, kInt8}},
        {"page_lowest", kPageLowest, {kBytea, kBytea, kInt8, kBytea, kInt8, kInt8}},
        {"ahead_highest", kAheadHighest, {kBytea, kBytea, kInt8, kBytea, kInt8}},
        {"ahead_lowest", kAheadLowest, {kBytea, kBytea, kInt8, kBytea, kInt8}},
        {"player_highest", kPlayerHighest, listTypes},
        {"player_lowest", kPlayerLowest, listTypes},
        {"count", kCount, filters},
    };
}

std::vector<pg::Prepared> nonceStatements() {
    return {
        {"claim", kClaim, {kBytea, kBytea, kInt8, kInt8}},
        {"purge", "DELETE FROM board_nonces WHERE claimed_at_ms < $1", {kInt8}},
    };
}

std::int64_t saturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return out;
}

}  // namespace

StoreResult<std::unique_ptr<PgBoardStore>> PgBoardStore::open(const std::string& url, Clock clock) {
    using Result = StoreResult<std::unique_ptr<PgBoardStore>>;
    if (!isPostgresUrl(url))
        return Result::failure(StoreStatus::StorageFailure,
                               "a PostgreSQL URL starts with postgresql:// or postgres://, not \"" +
                                   redactPostgresUrl(url) + "\"");
    auto conn = std::make_unique<pg::Connection>(url, storeStatements());
    if (auto why = pg::start(*conn)) return Result::failure(StoreStatus::StorageFailure, *why);
    return Result::success(
        std::unique_ptr<PgBoardStore>(new PgBoardStore(std::move(conn), std::move(clock))));
}

PgBoardStore::PgBoardStore(std::unique_ptr<pg::Connection> conn, Clock clock)
    : conn_(std::move(conn)), clock_(std::move(clock)) {}

PgBoardStore::~PgBoardStore() = default;

StoreResult<BoardEntry> PgBoardStore::save(const RecordToSave& record) {
    std::lock_guard lock(mutex_);
    const std::int64_t now = clock_();
    return conn_->withRetry<BoardEntry>([&] { return saveOnce(record, now); });
}

StoreResult<BoardEntry> PgBoardStore::saveOnce(const RecordToSave& record, std::int64_t now) {
    using Result = StoreResult<BoardEntry>;
    auto& c = *conn_;
    auto failed = [&](const char* step, std::string why) {
        return Result::failure(StoreStatus::StorageFailure, std::string(step) + ": " + std::move(why));
    };
    pg::Transaction tx(c, "BEGIN");
    if (!tx.began()) return failed("begin", c.lastFailure());

    BoardEntry stored;
    stored.key = record.key;
    stored.playerName = record.playerName;
    stored.points = record.points;
    stored.fields = record.fields;
    const auto up = c.exec("upsert", pg::Params()
                                         .bytes(record.key.game)
                                         .bytes(record.key.table)
                                         .bytes(record.key.source)
                                         .bytes(record.key.playerId)
                                         .bytes(record.playerName)
                                         .int8(record.points)
                                         .int8(now));
    if (!pg::Connection::is(up, PGRES_TUPLES_OK) || PQntuples(up.get()) != 1)
        return failed("save record", c.error(up));
    const std::int64_t id = pg::int8At(up.get(), 0, 0);
    stored.savedAtMs = pg::int8At(up.get(), 0, 1);
    stored.reachedAtMs = pg::int8At(up.get(), 0, 2);

    const auto del = c.exec("delete_fields", pg::Params().int8(id));
    if (!pg::Connection::is(del, PGRES_COMMAND_OK)) return failed("replace fields", c.error(del));
    for (const auto& [name, value] : record.fields) {
        const auto ins = c.exec("insert_field", pg::Params().int8(id).bytes(name).bytes(value));
        if (!pg::Connection::is(ins, PGRES_COMMAND_OK)) return failed("save field", c.error(ins));
    }
    if (!tx.commit()) return failed("commit", c.lastFailure());
    return Result::success(std::move(stored));
}

StoreResult<ListAnswer> PgBoardStore::list(const ListQuery& query) {
    if (auto why = checkListQuery(query))
        return StoreResult<ListAnswer>::failure(StoreStatus::InvalidQuery, *why);
    std::lock_guard lock(mutex_);
    const std::int64_t now = clock_();
    return conn_->withRetry<ListAnswer>([&] { return listOnce(query, now, true); });
}

StoreResult<ListAnswer> PgBoardStore::listOnce(const ListQuery& query, std::int64_t now, bool withTotal) {
    using Result = StoreResult<ListAnswer>;
    auto& c = *conn_;
    auto failed = [&](const char* step, std::string why) {
        return Result::failure(StoreStatus::StorageFailure, std::string(step) + ": " + std::move(why));
    };
    const std::int64_t since = windowStartMs(query.mode, now);
    auto filters = [&] {
        pg::Params p;
        p.bytes(query.game)
            .bytes(query.table)
            .int8(since)
            .bytesOrNull(query.source)
            .bytesOrNull(query.playerId);
        return p;
    };

    // One snapshot for the page, its fields and the total, so a save between them cannot make
    // them disagree.
    pg::Transaction tx(c, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    if (!tx.began()) return failed("begin", c.lastFailure());

    ListAnswer answer;
    std::vector<std::int64_t> ids;
    auto readRow = [&](const PGresult* r, int i) {
        BoardEntry e;
        ids.push_back(pg::int8At(r, i, 0));
        e.key = BoardKey{query.game, query.table, pg::bytesAt(r, i, 1), pg::bytesAt(r, i, 2)};
        e.playerName = pg::bytesAt(r, i, 3);
        e.points = pg::int8At(r, i, 4);
        e.savedAtMs = pg::int8At(r, i, 5);
        e.reachedAtMs = pg::int8At(r, i, 6);
        return e;
    };
    const std::int64_t offset = static_cast<std::int64_t>(query.page - 1) * query.perPage;
    if (query.playerId) {
        // A player's rows are few; each carries its own count of the records ahead.
        const auto rows = c.exec(query.highest ? "player_highest" : "player_lowest",
                                 filters().int8(query.perPage).int8(offset));
        if (!pg::Connection::is(rows, PGRES_TUPLES_OK)) return failed("list", c.error(rows));
        for (int i = 0; i < PQntuples(rows.get()); ++i) {
            answer.records.push_back(readRow(rows.get(), i));
            answer.records.back().rank = pg::int8At(rows.get(), i, 7);
        }
    } else {
        // The row just before the page comes along: when its points differ from the first row's,
        // every record before the page is ahead of it and its rank is offset + 1 without a count.
        // Only a tie across the page's start needs the records with strictly better points counted.
        const bool withPrevious = offset > 0;
        const auto rows = c.exec(query.highest ? "page_highest" : "page_lowest",
                                 pg::Params()
                                     .bytes(query.game)
                                     .bytes(query.table)
                                     .int8(since)
                                     .bytesOrNull(query.source)
                                     .int8(query.perPage + (withPrevious ? 1 : 0))
                                     .int8(withPrevious ? offset - 1 : 0));
        if (!pg::Connection::is(rows, PGRES_TUPLES_OK)) return failed("list", c.error(rows));
        const int n = PQntuples(rows.get());
        const int first = withPrevious ? 1 : 0;
        for (int i = first; i < n; ++i) answer.records.push_back(readRow(rows.get(), i));
        if (!answer.records.empty()) {
            std::int64_t rank = offset + 1;
            if (withPrevious && pg::int8At(rows.get(), 0, 4) == answer.records.front().points) {
                const auto ahead = c.exec(query.highest ? "ahead_highest" : "ahead_lowest",
                                          pg::Params()
                                              .bytes(query.game)
                                              .bytes(query.table)
                                              .int8(since)
                                              .bytesOrNull(query.source)
                                              .int8(answer.records.front().points));
                if (!pg::Connection::is(ahead, PGRES_TUPLES_OK) || PQntuples(ahead.get()) != 1)
                    return failed("rank", c.error(ahead));
                rank = 1 + pg::int8At(ahead.get(), 0, 0);
            }
            // Further down the page a rank changes only with the points, to 1 + the rows above it.
            for (std::size_t i = 0; i < answer.records.size(); ++i) {
                if (i > 0 && answer.records[i].points != answer.records[i - 1].points)
                    rank = offset + static_cast<std::int64_t>(i) + 1;
                answer.records[i].rank = rank;
            }
        }
    }
    // The page's fields in one statement.
    std::unordered_map<std::int64_t, std::size_t> byId;
    std::string idArray = "{";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        byId.emplace(ids[i], i);
        if (idArray.size() > 1) idArray += ',';
        idArray += std::to_string(ids[i]);
    }
    idArray += '}';
    if (!answer.records.empty()) {
        const auto fields = c.exec("fields_of", pg::Params().text(idArray));
        if (!pg::Connection::is(fields, PGRES_TUPLES_OK)) return failed("fields", c.error(fields));
        for (int i = 0; i < PQntuples(fields.get()); ++i) {
            const auto at = byId.find(pg::int8At(fields.get(), i, 0));
            if (at == byId.end()) continue;
            answer.records[at->second].fields.emplace(pg::bytesAt(fields.get(), i, 1),
                                                      pg::bytesAt(fields.get(), i, 2));
        }
    }
    if (withTotal) {
        const auto count = c.exec("count", filters());
        if (!pg::Connection::is(count, PGRES_TUPLES_OK) || PQntuples(count.get()) != 1)
            return failed("count", c.error(count));
        answer.total = pg::int8At(count.get(), 0, 0);
    }
    if (!tx.commit()) return failed("commit", c.lastFailure());
    return Result::success(std::move(answer));
}

StoreResult<RankAnswer> PgBoardStore::playerRank(const RankQuery& query) {
    using Result = StoreResult<RankAnswer>;
    // The player's first row of the list with the same mode and source carries the rank the list
    // shows, so the two answers agree by construction.
    ListQuery asList;
    asList.game = query.game;
    asList.table = query.table;
    asList.mode = query.mode;
    asList.highest = query.highest;
    asList.playerId = query.playerId;
    asList.source = query.source;
    asList.page = 1;
    asList.perPage = 1;

    std::lock_guard lock(mutex_);
    const std::int64_t now = clock_();
    auto listed = conn_->withRetry<ListAnswer>([&] { return listOnce(asList, now, false); });
    if (!listed.ok()) return Result::failure(listed.status, listed.message);
    if (listed.value.records.empty())
        return Result::failure(StoreStatus::NotFound,
                               "no record of that player in " + std::string(modeName(query.mode)));
    RankAnswer answer;
    answer.record = std::move(listed.value.records.front());
    answer.ahead = answer.record.rank - 1;
    return Result::success(std::move(answer));
}

StoreResult<std::unique_ptr<PgNonceRegistry>> PgNonceRegistry::open(const std::string& url) {
    using Result = StoreResult<std::unique_ptr<PgNonceRegistry>>;
    if (!isPostgresUrl(url))
        return Result::failure(StoreStatus::StorageFailure,
                               "a PostgreSQL URL starts with postgresql:// or postgres://, not \"" +
                                   redactPostgresUrl(url) + "\"");
    auto conn = std::make_unique<pg::Connection>(url, nonceStatements());
    if (auto why = pg::start(*conn)) return Result::failure(StoreStatus::StorageFailure, *why);
    return Result::success(std::unique_ptr<PgNonceRegistry>(new PgNonceRegistry(std::move(conn))));
}

PgNonceRegistry::PgNonceRegistry(std::unique_ptr<pg::Connection> conn) : conn_(std::move(conn)) {}

PgNonceRegistry::~PgNonceRegistry() = default;

bool PgNonceRegistry::claim(std::string_view game, std::string_view nonce, std::int64_t nowMs,
                            std::int64_t windowMs) {
    const std::int64_t cutoff = saturatingSub(nowMs, std::max<std::int64_t>(windowMs, 0));
    std::lock_guard lock(mutex_);
    auto claimed = conn_->withRetry<bool>([&] {
        const auto r = conn_->exec("claim", pg::Params().bytes(game).bytes(nonce).int8(nowMs).int8(cutoff));
        if (!pg::Connection::is(r, PGRES_TUPLES_OK))
            return StoreResult<bool>::failure(StoreStatus::StorageFailure, conn_->error(r));
        return StoreResult<bool>::success(PQntuples(r.get()) == 1);
    });
    if (!claimed.ok()) return false;

    // Old rows only cost space (the claim above ignores them), so a purge about once a window is
    // plenty, and one that fails is tried again with the next claim.
    const std::int64_t every = std::max<std::int64_t>(windowMs, 1000);
    if (!lastPurgeMs_ || nowMs < *lastPurgeMs_ || saturatingSub(nowMs, *lastPurgeMs_) >= every) {
        if (pg::Connection::is(conn_->exec("purge", pg::Params().int8(cutoff)), PGRES_COMMAND_OK))
            lastPurgeMs_ = nowMs;
    }
    return claimed.value;
}

}  // namespace zc::board
