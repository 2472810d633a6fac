/*
 * Keeps accounts, sessions, failed sign-ins, app requests and shares in one SQLite database in WAL
 * mode. SocialStore::open prepares the connection and the schema and hands the connection to the
 * store, which closes it when destroyed. Apart from open, each method that answers a StoreResult
 * holds mutex_ for its whole run, because the connection, its last error text and its change count
 * are shared. SQL goes through a Query on the stack: bind, step, read the columns while the row is
 * current, finalize at scope end. Result codes then become a value, NotFound, Taken or
 * StorageFailure.
 */
#include "services/socialnet/SocialStore.h"

#include <sodium.h>
#include <sqlite3.h>

#include <string_view>

namespace zc::social {
namespace {

// Account names are unique whatever their case, so "Ada" cannot pose as "ada"; they are ASCII, for
// which SQLite's NOCASE is exact. A recipient row lives until its recipient deletes the request.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS users (
    user_id        TEXT    PRIMARY KEY,
    account        TEXT    NOT NULL UNIQUE COLLATE NOCASE,
    password_hash  TEXT    NOT NULL,
    first_name     TEXT    NOT NULL,
    picture        BLOB,
    picture_width  INTEGER NOT NULL DEFAULT 0,
    picture_height INTEGER NOT NULL DEFAULT 0,
    created_at     INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT    PRIMARY KEY,
    user_id    TEXT    NOT NULL REFERENCES users (user_id),
    expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS failed_signins (
    attempt_key TEXT    NOT NULL,
    at          INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS failed_signins_by_key ON failed_signins (attempt_key, at);
CREATE TABLE IF NOT EXISTS requests (
    request_id   TEXT    PRIMARY KEY,
    from_user_id TEXT    NOT NULL REFERENCES users (user_id),
    message      TEXT    NOT NULL,
    title        TEXT    NOT NULL,
    data         TEXT    NOT NULL,
    created_at   INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS request_recipients (
    request_id TEXT NOT NULL REFERENCES requests (request_id),
    user_id    TEXT NOT NULL REFERENCES users (user_id),
    PRIMARY KEY (request_id, user_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS request_recipients_by_user ON request_recipients (user_id);
CREATE TABLE IF NOT EXISTS shares (
    share_id    TEXT    PRIMARY KEY,
    user_id     TEXT    NOT NULL REFERENCES users (user_id),
    link        TEXT    NOT NULL,
    title       TEXT    NOT NULL,
    description TEXT    NOT NULL,
    picture     TEXT    NOT NULL,
    created_at  INTEGER NOT NULL
);
)SQL";

// A fresh id colliding twelve digits' worth of times in a row means the random source is broken.
constexpr int kIdAttempts = 8;

// Extended result codes keep the primary code in their low byte, so the mask catches every kind of
// constraint: SQLITE_CONSTRAINT_PRIMARYKEY is 1555 and SQLITE_CONSTRAINT_UNIQUE is 2067, and both
// leave 19 after the mask.
bool isConstraint(int rc) {
    return (rc & 0xff) == SQLITE_CONSTRAINT;
}

// One statement, prepared, bound, stepped and finalized within one use.
class Query {
public:
    // A failed prepare is only remembered here. The bind calls then do nothing and step() reports
    // the error, so callers check one result at the end of the chain.
    Query(sqlite3* db, const char* sql) {
        prepared_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    // Finalizing a null statement does nothing, so this also holds after a failed prepare.
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Indexes count from 1, matching ?1 in the SQL. SQLITE_TRANSIENT makes SQLite copy the bytes,
    // so the value may be gone before step() runs. Once one bind has failed, bound_ stays false
    // and the later ones are skipped.
    Query& text(int index, std::string_view value) {
        if (prepared_)
            bound_ = bound_ && sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                                   SQLITE_UTF8) == SQLITE_OK;
        return *this;
    }
    Query& blob(int index, std::string_view value) {
        if (prepared_) {
            // Empty bytes are stored as NULL instead of a zero-length blob. The queries that test
            // "picture IS NOT NULL" rely on this to tell whether a user has a picture.
            bound_ = bound_ && (value.empty() ? sqlite3_bind_null(stmt_, index)
                                              : sqlite3_bind_blob64(stmt_, index, value.data(), value.size(),
                                                                    SQLITE_TRANSIENT)) == SQLITE_OK;
        }
        return *this;
    }
    Query& integer(int index, std::int64_t value) {
        if (prepared_) bound_ = bound_ && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or the error; a statement that did not prepare or bind is an error.
    int step() {
        if (!prepared_ || !bound_) return SQLITE_ERROR;
        return sqlite3_step(stmt_);
    }
    std::int64_t columnInt(int col) const { return sqlite3_column_int64(stmt_, col); }
    // Serves text and picture bytes alike: the length comes from SQLite, not from a terminator, so
    // zero bytes inside a picture survive. NULL reads as an empty string. Valid only while step()
    // last answered SQLITE_ROW.
    std::string columnText(int col) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        const int size = sqlite3_column_bytes(stmt_, col);
        return bytes ? std::string(bytes, std::size_t(size)) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool prepared_ = false;
    bool bound_ = true;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) {
        // IMMEDIATE takes the write lock at the start, so no other connection can write between
        // the checks and the inserts that depend on them. If the lock is not obtained, open_ stays
        // false and the destructor has nothing to roll back.
        open_ = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction() {
        if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool began() const { return open_; }
    bool commit() {
        // open_ stays true when COMMIT fails, for instance while the database is busy, so the
        // destructor still rolls back and the connection is not left inside a transaction.
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        open_ = false;
        return true;
    }

private:
    sqlite3* db_;
    bool open_ = false;
};

// Sets only the value, so a default-made StoreResult has to count as a success.
template <class T>
StoreResult<T> success(T value) {
    StoreResult<T> r;
    r.value = std::move(value);
    return r;
}

}  // namespace

// Yields the prefix and twelve decimal digits, 13 characters in all, such as "u048213377001" for
// 'u'. randombytes_uniform(10) draws 0 to 9 without bias. Uniqueness is not checked here: callers
// insert the id and draw another when it clashes. Length and alphabet must stay in step with
// isIdOf.
std::string randomId(char prefix) {
    std::string id(1, prefix);
    for (int i = 0; i < 12; ++i) id.push_back(char('0' + randombytes_uniform(10)));
    return id;
}

// Checks the form only, not whether such a row exists. The length test comes first so that text[0]
// is never read from an empty view. With prefix 'r', "r048213377001" passes, while "u048213377001"
// and "r12" do not.
bool isIdOf(std::string_view text, char prefix) {
    if (text.size() != 13 || text[0] != prefix) return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The order matters: libsodium first, since randomId draws from it, then the connection, its
// settings, and the schema last. The schema uses IF NOT EXISTS throughout, so opening an existing
// file keeps its rows, but a changed column definition here would not alter a table that is
// already there.
StoreResult<std::unique_ptr<SocialStore>> SocialStore::open(const std::filesystem::path& file) {
    using Result = StoreResult<std::unique_ptr<SocialStore>>;
    // sodium_init answers 1 when the library was already started, which is fine; only a negative
    // value is a failure.
    if (sodium_init() < 0) return Result::failure(StoreStatus::StorageFailure, "libsodium cannot start");
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it holds the
        // detailed message and still has to be closed. It is null only when no memory could be had
        // for it, and then the text comes from the code alone.
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return Result::failure(StoreStatus::StorageFailure, "cannot open " + file.string() + ": " + why);
    }
    // createAccount needs the extended codes to tell a UNIQUE clash from a primary key clash; with
    // plain codes both would be SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(db, 1);
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy. The
    // calling thread holds mutex_ meanwhile, so other callers of this store wait too.
    sqlite3_busy_timeout(db, 2000);
    const auto fail = [&](const char* step) {
        // The message is copied before the close, since the text belongs to the connection.
        std::string why = std::string(step) + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return Result::failure(StoreStatus::StorageFailure, std::move(why));
    };
    {
        // journal_mode answers the mode it ended up in; anything but WAL is a store we do not run on.
        Query wal(db, "PRAGMA journal_mode=WAL");
        if (wal.step() != SQLITE_ROW || wal.columnText(0) != "wal") return fail("journal mode");
    }
    // SQLite applies foreign_keys per connection and normally leaves it off, so the REFERENCES
    // clauses in the schema count only because it is set on each open. With WAL,
    // synchronous=NORMAL may lose the latest commits on a power cut but does not corrupt the
    // database.
    if (sqlite3_exec(db, "PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return fail("pragmas");
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("schema");
    return success(std::unique_ptr<SocialStore>(new SocialStore(db)));
}

// Takes ownership of the connection, which the destructor closes.
SocialStore::SocialStore(sqlite3* db) : db_(db) {}

// No other call may still be running. The statements are locals of the methods, so none is left
// open by then.
SocialStore::~SocialStore() {
    sqlite3_close(db_);
}

// The text describes the latest SQLite call on the shared connection, so read it with mutex_ held
// and before another statement runs.
std::string SocialStore::lastError() const {
    return sqlite3_errmsg(db_);
}

// Each attempt draws a new id, looks the name up and inserts. The lookup uses the column's NOCASE
// collation, so "ada" is Taken once "Ada" exists. Only a constraint failure that is not about the
// name leads to another attempt; other errors end the call at once.
StoreResult<std::string> SocialStore::createAccount(const NewAccount& account, std::int64_t nowSeconds) {
    std::lock_guard lock(mutex_);
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        const std::string userId = randomId('u');
        {
            // A clash on the id and one on the name both fail the insert; tell them apart first.
            Query taken(db_, "SELECT 1 FROM users WHERE account = ?1");
            const int found = taken.text(1, account.account).step();
            if (found == SQLITE_ROW) return StoreResult<std::string>::failure(StoreStatus::Taken);
            if (found != SQLITE_DONE)
                return StoreResult<std::string>::failure(StoreStatus::StorageFailure, lastError());
        }
        Query insert(
            db_,
            "INSERT INTO users (user_id, account, password_hash, first_name, picture, picture_width, "
            "picture_height, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        const int rc = insert.text(1, userId)
                           .text(2, account.account)
                           .text(3, account.passwordHash)
                           .text(4, account.firstName)
                           .blob(5, account.picture)
                           .integer(6, account.pictureWidth)
                           .integer(7, account.pictureHeight)
                           .integer(8, nowSeconds)
                           .step();
        if (rc == SQLITE_DONE) return success(userId);
        // Another connection to the same file may insert the name after the lookup above, since
        // mutex_ guards only this object. SQLite names the column in its message, "UNIQUE
        // constraint failed: users.account", which marks that case as Taken and not as an id
        // clash.
        if (rc == SQLITE_CONSTRAINT_UNIQUE && lastError().find("users.account") != std::string::npos)
            return StoreResult<std::string>::failure(StoreStatus::Taken);
        if (!isConstraint(rc))
            return StoreResult<std::string>::failure(StoreStatus::StorageFailure, lastError());
    }
    return StoreResult<std::string>::failure(StoreStatus::StorageFailure,
                                             "no free user id after several tries");
}

// The name matches whatever its case, by the column's collation. No row is NotFound, kept apart
// from StorageFailure so that callers can tell an unknown name from a broken store.
StoreResult<Credentials> SocialStore::credentials(const std::string& account) {
    std::lock_guard lock(mutex_);
    Query q(db_, "SELECT user_id, password_hash FROM users WHERE account = ?1");
    const int rc = q.text(1, account).step();
    if (rc == SQLITE_DONE) return StoreResult<Credentials>::failure(StoreStatus::NotFound);
    if (rc != SQLITE_ROW) return StoreResult<Credentials>::failure(StoreStatus::StorageFailure, lastError());
    return success(Credentials{q.columnText(0), q.columnText(1)});
}

// Asks only whether a picture exists, so its bytes are not copied out for a profile; picture()
// fetches those.
StoreResult<UserProfile> SocialStore::profile(const std::string& userId) {
    std::lock_guard lock(mutex_);
    Query q(db_,
            "SELECT first_name, picture IS NOT NULL, picture_width, picture_height FROM users WHERE user_id "
            "= ?1");
    const int rc = q.text(1, userId).step();
    if (rc == SQLITE_DONE) return StoreResult<UserProfile>::failure(StoreStatus::NotFound);
    if (rc != SQLITE_ROW) return StoreResult<UserProfile>::failure(StoreStatus::StorageFailure, lastError());
    return success(
        UserProfile{userId, q.columnText(0), q.columnInt(1) != 0, int(q.columnInt(2)), int(q.columnInt(3))});
}

// An unknown user and a user without a picture both answer NotFound.
StoreResult<std::string> SocialStore::picture(const std::string& userId) {
    std::lock_guard lock(mutex_);
    Query q(db_, "SELECT picture FROM users WHERE user_id = ?1 AND picture IS NOT NULL");
    const int rc = q.text(1, userId).step();
    if (rc == SQLITE_DONE) return StoreResult<std::string>::failure(StoreStatus::NotFound);
    if (rc != SQLITE_ROW) return StoreResult<std::string>::failure(StoreStatus::StorageFailure, lastError());
    return success(q.columnText(0));
}

// Oldest accounts come first, and rowid settles the order of accounts made in the same second. A
// limit of 0 gives an empty list. A limit too large for a signed 64-bit integer turns negative in
// the cast, which SQLite takes as no limit.
StoreResult<std::vector<UserProfile>> SocialStore::othersThan(const std::string& userId, std::size_t limit) {
    std::lock_guard lock(mutex_);
    Query q(db_,
            "SELECT user_id, first_name, picture IS NOT NULL, picture_width, picture_height FROM users "
            "WHERE user_id <> ?1 ORDER BY created_at, rowid LIMIT ?2");
    q.text(1, userId).integer(2, std::int64_t(limit));
    std::vector<UserProfile> users;
    int rc;
    while ((rc = q.step()) == SQLITE_ROW)
        users.push_back({q.columnText(0), q.columnText(1), q.columnInt(2) != 0, int(q.columnInt(3)),
                         int(q.columnInt(4))});
    // The loop ends on an error as well as on the last row; without this test a list cut short
    // would pass for a complete one.
    if (rc != SQLITE_DONE)
        return StoreResult<std::vector<UserProfile>>::failure(StoreStatus::StorageFailure, lastError());
    return success(std::move(users));
}

// The user must exist and the hash must be new; otherwise the foreign key or the primary key
// refuses the row and the call answers StorageFailure.
StoreResult<bool> SocialStore::addSession(const std::string& tokenHash, const std::string& userId,
                                          std::int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    Query q(db_, "INSERT INTO sessions (token_hash, user_id, expires_at) VALUES (?1, ?2, ?3)");
    if (q.text(1, tokenHash).text(2, userId).integer(3, expiresAt).step() != SQLITE_DONE)
        return StoreResult<bool>::failure(StoreStatus::StorageFailure, lastError());
    return success(true);
}

// The expiry second itself is already too late: a session with expires_at 1000 is found at 999 but
// not at 1000. Unknown and expired tokens both answer NotFound, and an expired row is only ignored
// here, not removed.
StoreResult<std::string> SocialStore::sessionUser(const std::string& tokenHash, std::int64_t nowSeconds) {
    std::lock_guard lock(mutex_);
    Query q(db_, "SELECT user_id FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
    const int rc = q.text(1, tokenHash).integer(2, nowSeconds).step();
    if (rc == SQLITE_DONE) return StoreResult<std::string>::failure(StoreStatus::NotFound);
    if (rc != SQLITE_ROW) return StoreResult<std::string>::failure(StoreStatus::StorageFailure, lastError());
    return success(q.columnText(0));
}

// Succeeds even when no such session exists, so signing out twice is no error.
StoreResult<bool> SocialStore::removeSession(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    Query q(db_, "DELETE FROM sessions WHERE token_hash = ?1");
    if (q.text(1, tokenHash).step() != SQLITE_DONE)
        return StoreResult<bool>::failure(StoreStatus::StorageFailure, lastError());
    return success(true);
}

// Counts failures strictly later than sinceSeconds: with 700, one at 700 is left out and one at
// 701 counts. count(*) yields a row even when nothing matches, so any result but SQLITE_ROW is an
// error.
StoreResult<int> SocialStore::failuresSince(const std::string& key, std::int64_t sinceSeconds) {
    std::lock_guard lock(mutex_);
    Query q(db_, "SELECT count(*) FROM failed_signins WHERE attempt_key = ?1 AND at > ?2");
    if (q.text(1, key).integer(2, sinceSeconds).step() != SQLITE_ROW)
        return StoreResult<int>::failure(StoreStatus::StorageFailure, lastError());
    return success(int(q.columnInt(0)));
}

// Forgets old failures of every key, not just this one, which keeps the table from growing without
// end. The bound is inclusive, the counterpart of the strict one in failuresSince: with 700 in
// both, a failure at 700 is neither kept nor counted. forgetBefore must not lie after a
// sinceSeconds still to be asked about, or failures that should count are gone.
StoreResult<bool> SocialStore::addFailure(const std::string& key, std::int64_t atSeconds,
                                          std::int64_t forgetBefore) {
    std::lock_guard lock(mutex_);
    Query forget(db_, "DELETE FROM failed_signins WHERE at <= ?1");
    if (forget.integer(1, forgetBefore).step() != SQLITE_DONE)
        return StoreResult<bool>::failure(StoreStatus::StorageFailure, lastError());
    Query add(db_, "INSERT INTO failed_signins (attempt_key, at) VALUES (?1, ?2)");
    if (add.text(1, key).integer(2, atSeconds).step() != SQLITE_DONE)
        return StoreResult<bool>::failure(StoreStatus::StorageFailure, lastError());
    return success(true);
}

// Takes no lock, because addRequest calls it with mutex_ already held. False alone is ambiguous:
// `failed` tells a database error from a user who is not there.
bool SocialStore::userExists(const std::string& userId, bool& failed) {
    Query q(db_, "SELECT 1 FROM users WHERE user_id = ?1");
    const int rc = q.text(1, userId).step();
    failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return rc == SQLITE_ROW;
}

// Stores the request and all its recipient rows, or nothing: each early return leaves the
// transaction uncommitted and so rolls it back. One unknown recipient makes the whole call
// NotFound. Recipients must be distinct, since a repeated one breaks the primary key of
// request_recipients and fails the call.
StoreResult<std::string> SocialStore::addRequest(const NewAppRequest& request, std::int64_t nowSeconds) {
    using Result = StoreResult<std::string>;
    std::lock_guard lock(mutex_);
    // Declared after the lock, so it is destroyed first and a rollback still runs with mutex_
    // held.
    Transaction transaction(db_);
    if (!transaction.began()) return Result::failure(StoreStatus::StorageFailure, lastError());
    for (const std::string& recipient : request.recipients) {
        bool failed = false;
        if (!userExists(recipient, failed))
            return failed ? Result::failure(StoreStatus::StorageFailure, lastError())
                          : Result::failure(StoreStatus::NotFound);
    }
    std::string requestId;
    // A constraint failure undoes only its own insert and leaves the transaction open, so the next
    // attempt can go on within it. requestId stays empty until an insert succeeds, which is also
    // how the check after the loop knows that every attempt failed.
    for (int attempt = 0; attempt < kIdAttempts && requestId.empty(); ++attempt) {
        const std::string candidate = randomId('r');
        Query insert(db_,
                     "INSERT INTO requests (request_id, from_user_id, message, title, data, created_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        const int rc = insert.text(1, candidate)
                           .text(2, request.fromUserId)
                           .text(3, request.message)
                           .text(4, request.title)
                           .text(5, request.data)
                           .integer(6, nowSeconds)
                           .step();
        if (rc == SQLITE_DONE)
            requestId = candidate;
        else if (!isConstraint(rc))
            return Result::failure(StoreStatus::StorageFailure, lastError());
    }
    if (requestId.empty())
        return Result::failure(StoreStatus::StorageFailure, "no free request id after several tries");
    // The request row has to exist before these, since their foreign key refers to it.
    for (const std::string& recipient : request.recipients) {
        Query add(db_, "INSERT INTO request_recipients (request_id, user_id) VALUES (?1, ?2)");
        if (add.text(1, requestId).text(2, recipient).step() != SQLITE_DONE)
            return Result::failure(StoreStatus::StorageFailure, lastError());
    }
    if (!transaction.commit()) return Result::failure(StoreStatus::StorageFailure, lastError());
    return success(requestId);
}

// Starts from the recipient's row, so a request is visible only to someone it was addressed to and
// who has not deleted it yet. In any other case the answer is NotFound, the same as for an id that
// does not exist.
StoreResult<AppRequest> SocialStore::requestFor(const std::string& requestId, const std::string& recipient) {
    std::lock_guard lock(mutex_);
    Query q(db_,
            "SELECT r.from_user_id, u.first_name, r.message, r.title, r.data, r.created_at "
            "FROM request_recipients AS t JOIN requests AS r ON r.request_id = t.request_id "
            "JOIN users AS u ON u.user_id = r.from_user_id WHERE t.request_id = ?1 AND t.user_id = ?2");
    const int rc = q.text(1, requestId).text(2, recipient).step();
    if (rc == SQLITE_DONE) return StoreResult<AppRequest>::failure(StoreStatus::NotFound);
    if (rc != SQLITE_ROW) return StoreResult<AppRequest>::failure(StoreStatus::StorageFailure, lastError());
    return success(AppRequest{requestId, q.columnText(0), q.columnText(1), q.columnText(2), q.columnText(3),
                              q.columnText(4), q.columnInt(5)});
}

// Removes this recipient's row only. The request itself stays, so its other recipients can still
// read it.
StoreResult<bool> SocialStore::removeRequestFor(const std::string& requestId, const std::string& recipient) {
    std::lock_guard lock(mutex_);
    Query q(db_, "DELETE FROM request_recipients WHERE request_id = ?1 AND user_id = ?2");
    if (q.text(1, requestId).text(2, recipient).step() != SQLITE_DONE)
        return StoreResult<bool>::failure(StoreStatus::StorageFailure, lastError());
    // sqlite3_changes reports on the connection's latest change, which is the DELETE above because
    // mutex_ is still held. Zero means the request was not addressed to this user or was already
    // deleted, so a second call answers NotFound.
    if (sqlite3_changes(db_) == 0) return StoreResult<bool>::failure(StoreStatus::NotFound);
    return success(true);
}

// Newest first, so a limit of 1 gives the latest request not yet deleted. Requests made in the
// same second are ordered by rowid, the later insert first. An empty list is a success, not
// NotFound.
StoreResult<std::vector<std::string>> SocialStore::waitingFor(const std::string& recipient,
                                                              std::size_t limit) {
    std::lock_guard lock(mutex_);
    Query q(
        db_,
        "SELECT r.request_id FROM request_recipients AS t JOIN requests AS r ON r.request_id = t.request_id "
        "WHERE t.user_id = ?1 ORDER BY r.created_at DESC, r.rowid DESC LIMIT ?2");
    q.text(1, recipient).integer(2, std::int64_t(limit));
    std::vector<std::string> ids;
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) ids.push_back(q.columnText(0));
    if (rc != SQLITE_DONE)
        return StoreResult<std::vector<std::string>>::failure(StoreStatus::StorageFailure, lastError());
    return success(std::move(ids));
}

// Works without a transaction because a share is a single row. A clash on the drawn id leads to a
// new attempt, while an error that is no constraint ends the call. The sharing user must already
// exist, as the foreign key demands.
StoreResult<std::string> SocialStore::addShare(const NewShare& share, std::int64_t nowSeconds) {
    std::lock_guard lock(mutex_);
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        const std::string shareId = randomId('s');
        Query q(db_,
                "INSERT INTO shares (share_id, user_id, link, title, description, picture, created_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        const int rc = q.text(1, shareId)
                           .text(2, share.userId)
                           .text(3, share.link)
                           .text(4, share.title)
                           .text(5, share.description)
                           .text(6, share.picture)
                           .integer(7, nowSeconds)
                           .step();
        if (rc == SQLITE_DONE) return success(shareId);
        if (!isConstraint(rc))
            return StoreResult<std::string>::failure(StoreStatus::StorageFailure, lastError());
    }
    return StoreResult<std::string>::failure(StoreStatus::StorageFailure,
                                             "no free share id after several tries");
}

}  // namespace zc::social
