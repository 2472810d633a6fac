#include "services/leaderboard/NonceRegistry.h"

namespace zc::board {

MemoryNonceRegistry::MemoryNonceRegistry(std::size_t capacity) : capacity_(capacity) {}

bool MemoryNonceRegistry::claim(std::string_view game, std::string_view nonce, std::int64_t nowMs,
                                std::int64_t windowMs) {
    // The separator cannot occur in a public key or a nonce, so two pairs never share a key.
    std::string key;
    key.reserve(game.size() + 1 + nonce.size());
    key.append(game).append("\n").append(nonce);

    const std::int64_t cutoff = nowMs - windowMs;
    std::lock_guard lock(mutex_);
    while (!byTime_.empty() && byTime_.front().first < cutoff) {
        // A key claimed again after it expired has a newer time in seen_; only its last claim erases it.
        const auto found = seen_.find(byTime_.front().second);
        if (found != seen_.end() && found->second == byTime_.front().first) seen_.erase(found);
        byTime_.pop_front();
    }

    const auto found = seen_.find(key);
    if (found != seen_.end() && found->second >= cutoff) return false;
    // Full: refusing until old claims expire is safer than forgetting one early and letting its replay in.
    if (found == seen_.end() && seen_.size() >= capacity_) return false;
    if (byTime_.size() >= 2 * capacity_) return false;

    if (found != seen_.end())
        found->second = nowMs;
    else
        seen_.emplace(key, nowMs);
    byTime_.emplace_back(nowMs, std::move(key));
    return true;
}

std::size_t MemoryNonceRegistry::size() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
}

}  // namespace zc::board
