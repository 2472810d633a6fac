// Remembers the nonces of accepted requests for the signature window, so a replayed request is
// refused. Thread-safe: the HTTP server's workers share one registry. A single process keeps them in
// memory; several zento-boardd processes on one PostgreSQL database share the database's registry,
// so a request replayed to another process is refused too.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace zc::board {

class NonceRegistry {
public:
    virtual ~NonceRegistry() = default;
    // True when (game, nonce) was not claimed since nowMs - windowMs and is now claimed; false for a
    // replay. A registry that cannot answer (its database failed) answers false: refusing one request
    // is better than letting a replay through.
    virtual bool claim(std::string_view game, std::string_view nonce, std::int64_t nowMs, std::int64_t windowMs) = 0;
};

class MemoryNonceRegistry final : public NonceRegistry {
public:
    bool claim(std::string_view game, std::string_view nonce, std::int64_t nowMs, std::int64_t windowMs) override;
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::unordered_set<std::string> seen_;
    std::deque<std::pair<std::int64_t, std::string>> byTime_;  // claim time, key; oldest first
};

}  // namespace zc::board
