#include "services/store/PurchaseLedger.h"

#include <chrono>
#include <random>
#include <string_view>
#include <system_error>

#include <sqlite3.h>

#include "engine/Log.h"

namespace zc {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kIdAttempts = 8;

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS purchases (
  transaction_id TEXT PRIMARY KEY,
  product_id TEXT NOT NULL,
  non_consumable INTEGER NOT NULL CHECK (non_consumable IN (0, 1)),
  paid_at INTEGER NOT NULL,
  completed_at INTEGER
);
)";

// One prepared statement, finalised on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& text(int i, const std::string& v) {
        if (ok_) ok_ = sqlite3_bind_text(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& integer(int i, std::int64_t v) {
        if (ok_) ok_ = sqlite3_bind_int64(stmt_, i, v) == SQLITE_OK;
        return *this;
    }
    int step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    std::string columnText(int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return t ? std::string(t, std::size_t(sqlite3_column_bytes(stmt_, i))) : std::string();
    }
    std::int64_t columnInt(int i) { return sqlite3_column_int64(stmt_, i); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

// Not guessable from the clock and unique across runs: a player's two devices or two runs on one
// data directory never share a transaction id.
std::string newTransactionId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string id = "zc-";
    for (int i = 0; i < 24; ++i) id.push_back(kHex[device() % 16]);
    return id;
}

// Opens, checks and prepares one file. Fails with the SQLite code when the file is not a usable
// ledger; db is closed then.
int openChecked(const std::filesystem::path& file, sqlite3*& db, std::string& why) {
    db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto fail = [&](int code, const char* step) {
        why = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        sqlite3_close(db);
        db = nullptr;
        return code == SQLITE_OK ? SQLITE_CORRUPT : code;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_busy_timeout(db, 2000);
    {
        Statement wal(db, "PRAGMA journal_mode=WAL");
        rc = wal.step();
        if (rc != SQLITE_ROW) return fail(sqlite3_errcode(db), "journal mode");
        if (wal.columnText(0) != "wal") return fail(SQLITE_CANTOPEN, "journal mode is not WAL");
    }
    {
        Statement check(db, "PRAGMA quick_check");
        if (check.step() != SQLITE_ROW || check.columnText(0) != "ok")
            return fail(SQLITE_CORRUPT, "integrity check");
    }
    // A purchase must outlive a power cut, not only a crash.
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(db), "pragmas");
    std::int64_t version = 0;
    {
        Statement uv(db, "PRAGMA user_version");
        if (uv.step() != SQLITE_ROW) return fail(sqlite3_errcode(db), "user version");
        version = uv.columnInt(0);
    }
    if (version != 0 && version != kSchemaVersion) return fail(SQLITE_CORRUPT, "unknown ledger version");
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(db), "schema");
    if (version == 0 && sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errcode(db), "user version");
    // A table of that name with other columns is a foreign file, not ours.
    {
        Statement probe(db,
                        "SELECT transaction_id, product_id, non_consumable, paid_at, completed_at FROM "
                        "purchases LIMIT 1");
        const int probed = probe.step();
        if (probed != SQLITE_ROW && probed != SQLITE_DONE) return fail(SQLITE_CORRUPT, "schema check");
    }
    return SQLITE_OK;
}

bool isNotALedger(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void setAside(const std::filesystem::path& file, Log& log) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string suffix = ".corrupt-" + std::to_string(seconds);
    for (const char* part : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + part;
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, file.string() + suffix + part, ec);
        if (ec) log.error("store: cannot move " + from.string() + " aside: " + ec.message());
    }
    log.error("store: the purchase ledger " + file.string() + " is damaged; kept as " +
              file.filename().string() + suffix + " and a new ledger started");
}

}  // namespace

std::unique_ptr<PurchaseLedger> PurchaseLedger::open(const std::filesystem::path& file, Log& log) {
    sqlite3* db = nullptr;
    std::string why;
    int rc = openChecked(file, db, why);
    if (rc != SQLITE_OK && isNotALedger(rc)) {
        log.warn("store: " + file.string() + " is not a usable ledger (" + why + ")");
        setAside(file, log);
        rc = openChecked(file, db, why);
    }
    if (rc != SQLITE_OK) {
        log.error("store: cannot open the purchase ledger " + file.string() + ": " + why);
        return nullptr;
    }
    return std::unique_ptr<PurchaseLedger>(new PurchaseLedger(db, log));
}

PurchaseLedger::~PurchaseLedger() {
    sqlite3_close(db_);
}

std::optional<std::string> PurchaseLedger::recordPaid(const std::string& productId, ProductType type,
                                                      std::int64_t nowSeconds) {
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        const std::string id = newTransactionId();
        Statement insert(db_,
                         "INSERT INTO purchases (transaction_id, product_id, non_consumable, paid_at) "
                         "VALUES (?1, ?2, ?3, ?4)");
        const int rc = insert.text(1, id)
                           .text(2, productId)
                           .integer(3, type == ProductType::NonConsumable ? 1 : 0)
                           .integer(4, nowSeconds)
                           .step();
        if (rc == SQLITE_DONE) return id;
        if ((rc & 0xFF) != SQLITE_CONSTRAINT) {
            log_.error(std::string("store: cannot record a purchase: ") + sqlite3_errmsg(db_));
            return std::nullopt;
        }
    }
    log_.error("store: no free transaction id after several tries");
    return std::nullopt;
}

CompleteOutcome PurchaseLedger::complete(const std::string& transactionId, std::int64_t nowSeconds) {
    Statement update(
        db_, "UPDATE purchases SET completed_at = ?2 WHERE transaction_id = ?1 AND completed_at IS NULL");
    if (update.text(1, transactionId).integer(2, nowSeconds).step() != SQLITE_DONE) {
        log_.error(std::string("store: cannot record a completion: ") + sqlite3_errmsg(db_));
        return CompleteOutcome::Failed;
    }
    if (sqlite3_changes(db_) == 1) return CompleteOutcome::Completed;
    Statement known(db_, "SELECT 1 FROM purchases WHERE transaction_id = ?1");
    const int rc = known.text(1, transactionId).step();
    if (rc == SQLITE_ROW) return CompleteOutcome::AlreadyCompleted;
    return rc == SQLITE_DONE ? CompleteOutcome::Unknown : CompleteOutcome::Failed;
}

std::vector<LedgerEntry> PurchaseLedger::select(const char* sql) {
    std::vector<LedgerEntry> rows;
    Statement q(db_, sql);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW)
        rows.push_back({q.columnText(0), q.columnText(1),
                        q.columnInt(2) != 0 ? ProductType::NonConsumable : ProductType::Consumable,
                        q.columnInt(3) != 0});
    if (rc != SQLITE_DONE)
        log_.error(std::string("store: cannot read the purchase ledger: ") + sqlite3_errmsg(db_));
    return rows;
}

std::vector<LedgerEntry> PurchaseLedger::pending() {
    return select(
        "SELECT transaction_id, product_id, non_consumable, 0 FROM purchases WHERE completed_at IS NULL "
        "ORDER BY paid_at, rowid");
}

std::vector<LedgerEntry> PurchaseLedger::owned() {
    return select(
        // With MIN, SQLite takes the other columns from the row holding the minimum: the first purchase.
        "SELECT transaction_id, product_id, non_consumable, 1, MIN(rowid) AS first FROM purchases "
        "WHERE completed_at IS NOT NULL AND non_consumable = 1 GROUP BY product_id ORDER BY first");
}

bool PurchaseLedger::owns(const std::string& productId) {
    Statement q(db_, "SELECT 1 FROM purchases WHERE product_id = ?1 AND non_consumable = 1");
    return q.text(1, productId).step() == SQLITE_ROW;
}

}  // namespace zc
