// The local store's durable record of every purchase: one SQLite file in the data directory
// (WAL, synchronous FULL, every value a bound parameter). A purchase is written as paid before
// the game hears of it, and as completed when the game says it credited it, so a process killed
// in between finds the purchase still owed on its next start: none lost, none credited twice.
//
// A file that is not a ledger (not SQLite, damaged, a foreign schema) is moved aside as
// <name>.corrupt-<seconds> with its -wal and -shm, and a new ledger is started. It is kept, not
// wiped, because it may be the only trace of purchases paid for and not yet credited; someone
// can still read it by hand. A ledger that cannot be opened at all leaves the store unable to
// sell (open answers nullptr, with the reason logged).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/store/PurchaseService.h"

struct sqlite3;

namespace zc {

class Log;

inline constexpr std::string_view kPurchaseLedgerFileName = "purchases.db";

struct LedgerEntry {
    std::string transactionId;
    std::string productId;
    ProductType type = ProductType::Consumable;
    bool completed = false;
};

enum class CompleteOutcome { Completed, AlreadyCompleted, Unknown, Failed };

class PurchaseLedger {
public:
    static std::unique_ptr<PurchaseLedger> open(const std::filesystem::path& file, Log& log);
    ~PurchaseLedger();
    PurchaseLedger(const PurchaseLedger&) = delete;
    PurchaseLedger& operator=(const PurchaseLedger&) = delete;

    // A new transaction, durably recorded as paid; its id, or nothing when the write failed.
    std::optional<std::string> recordPaid(const std::string& productId, ProductType type,
                                          std::int64_t nowSeconds);
    CompleteOutcome complete(const std::string& transactionId, std::int64_t nowSeconds);
    // Paid and not yet completed, oldest first.
    std::vector<LedgerEntry> pending();
    // Completed non-consumables, one per product, oldest first.
    std::vector<LedgerEntry> owned();
    // A non-consumable paid for, whether or not the game has completed it yet: paying twice for
    // one is never right.
    bool owns(const std::string& productId);

private:
    PurchaseLedger(sqlite3* db, Log& log) : db_(db), log_(log) {}
    std::vector<LedgerEntry> select(const char* sql);

    sqlite3* db_;
    Log& log_;
};

}  // namespace zc
