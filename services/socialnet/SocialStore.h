// What the social network keeps: accounts (password hashes only), pictures, sessions (hashes of
// access tokens only), failed sign-ins, app requests per recipient and shared links. One SQLite file
// in WAL mode behind one connection and a mutex, so the HTTP workers may share one store; every value
// reaches SQLite as a bound parameter. Ids are made here, at random, and retried on a collision.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace zc::social {

enum class StoreStatus { Ok, NotFound, Taken, StorageFailure };

template <class T>
struct StoreResult {
    StoreStatus status = StoreStatus::Ok;
    T value{};
    std::string message;  // on StorageFailure: what went wrong, for the log

    bool ok() const { return status == StoreStatus::Ok; }
    static StoreResult failure(StoreStatus status, std::string message = {}) {
        StoreResult r;
        r.status = status;
        r.message = std::move(message);
        return r;
    }
};

struct NewAccount {
    std::string account;
    std::string passwordHash;
    std::string firstName;
    std::string picture;  // PNG bytes; empty for none
    int pictureWidth = 0;
    int pictureHeight = 0;
};

struct Credentials {
    std::string userId;
    std::string passwordHash;
};

struct UserProfile {
    std::string userId;
    std::string firstName;
    bool hasPicture = false;
    int pictureWidth = 0;
    int pictureHeight = 0;
};

struct NewAppRequest {
    std::string fromUserId;
    std::string message;
    std::string title;
    std::string data;
    std::vector<std::string> recipients;  // distinct, each an existing user other than the sender
};

struct AppRequest {
    std::string requestId;
    std::string fromUserId;
    std::string fromName;
    std::string message;
    std::string title;
    std::string data;
    std::int64_t createdAt = 0;  // seconds since 1970
};

struct NewShare {
    std::string userId;
    std::string link;
    std::string title;
    std::string description;
    std::string picture;
};

class SocialStore {
public:
    // Creates the file and its tables when missing.
    static StoreResult<std::unique_ptr<SocialStore>> open(const std::filesystem::path& file);
    ~SocialStore();
    SocialStore(const SocialStore&) = delete;
    SocialStore& operator=(const SocialStore&) = delete;

    // The new user id; Taken when the account name is in use (names differ by more than case).
    StoreResult<std::string> createAccount(const NewAccount& account, std::int64_t nowSeconds);
    StoreResult<Credentials> credentials(const std::string& account);
    StoreResult<UserProfile> profile(const std::string& userId);
    StoreResult<std::string> picture(const std::string& userId);
    // Every user but one, oldest account first.
    StoreResult<std::vector<UserProfile>> othersThan(const std::string& userId, std::size_t limit);

    StoreResult<bool> addSession(const std::string& tokenHash, const std::string& userId,
                                 std::int64_t expiresAt);
    // The user of an unexpired session; NotFound for an unknown, expired or removed one.
    StoreResult<std::string> sessionUser(const std::string& tokenHash, std::int64_t nowSeconds);
    StoreResult<bool> removeSession(const std::string& tokenHash);

    // Failed sign-ins under a key ("account:NAME" or "address:IP") after a moment.
    StoreResult<int> failuresSince(const std::string& key, std::int64_t sinceSeconds);
    // Also forgets every failure older than `forgetBefore`, so the table stays small.
    StoreResult<bool> addFailure(const std::string& key, std::int64_t atSeconds, std::int64_t forgetBefore);

    // The new request id; NotFound when a recipient is no user.
    StoreResult<std::string> addRequest(const NewAppRequest& request, std::int64_t nowSeconds);
    StoreResult<AppRequest> requestFor(const std::string& requestId, const std::string& recipient);
    StoreResult<bool> removeRequestFor(const std::string& requestId, const std::string& recipient);
    // Ids of the requests still waiting for the user, newest first.
    StoreResult<std::vector<std::string>> waitingFor(const std::string& recipient, std::size_t limit);

    StoreResult<std::string> addShare(const NewShare& share, std::int64_t nowSeconds);

private:
    explicit SocialStore(sqlite3* db);
    std::string lastError() const;
    bool userExists(const std::string& userId, bool& failed);

    sqlite3* db_;
    std::mutex mutex_;
};

// "u", "r" or "s" and 12 random decimal digits.
std::string randomId(char prefix);
// True for the prefix and exactly 12 decimal digits.
bool isIdOf(std::string_view text, char prefix);

}  // namespace zc::social
