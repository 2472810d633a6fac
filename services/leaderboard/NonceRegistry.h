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
#include <unordered_map>
#include <utility>

namespace zc::board {

class NonceRegistry {
public:
    virtual ~NonceRegistry() = default;
    // True when (game, nonce) was not claimed since nowMs - windowMs and is now claimed; false for a
    // replay. A registry that cannot answer (its database failed) answers false: refusing one request
    // is better than letting a replay through.
    virtual bool claim(std::string_view game, std::string_view nonce, std::int64_t nowMs,
                       std::int64_t windowMs) = 0;
};

class MemoryNonceRegistry final : public NonceRegistry {
public:
    // At most `capacity` live claims: when that many are live, claims are refused until some expire.
    // The default covers the replay span of a service taking about 300 signed requests a second, in
    // a few tens of megabytes.
    static constexpr std::size_t kDefaultCapacity = 200'000;
    explicit MemoryNonceRegistry(std::size_t capacity = kDefaultCapacity);

    bool claim(std::string_view game, std::string_view nonce, std::int64_t nowMs,
               std::int64_t windowMs) override;
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::unordered_map<std::string, std::int64_t> seen_;       // key, its last claim time
    std::deque<std::pair<std::int64_t, std::string>> byTime_;  // claim time, key; in claim order
};

}  // namespace zc::board
