// The in-memory nonce registry: the window, one game's nonces apart from another's, reclaiming
// after the window, and its bound.
#include <gtest/gtest.h>

#include "services/leaderboard/NonceRegistry.h"

namespace zc::board {
namespace {

TEST(MemoryNonceRegistry, RefusesReplaysWithinTheWindowPerGame) {
    MemoryNonceRegistry registry;
    const std::int64_t window = 600'000;
    EXPECT_TRUE(registry.claim("game-a", "n1", 1'000'000, window));
    EXPECT_FALSE(registry.claim("game-a", "n1", 1'000'000, window));
    EXPECT_FALSE(registry.claim("game-a", "n1", 1'000'000 + window, window)) << "exactly the window later";
    EXPECT_TRUE(registry.claim("game-b", "n1", 1'000'000, window)) << "another game's nonces are its own";
    // The pairs must not collide when joined.
    EXPECT_TRUE(registry.claim("game-a", "n1x", 1'000'000, window));
    EXPECT_TRUE(registry.claim("game-an", "1", 1'000'000, window));
    EXPECT_TRUE(registry.claim("game-a", "n1", 1'000'001 + window, window)) << "forgotten after the window";
    EXPECT_FALSE(registry.claim("game-a", "n1", 1'000'002 + window, window)) << "and claimed anew";
}

TEST(MemoryNonceRegistry, ForgetsOldClaimsAndStaysBounded) {
    MemoryNonceRegistry registry(3);
    const std::int64_t window = 1000;
    EXPECT_TRUE(registry.claim("g", "a", 0, window));
    EXPECT_TRUE(registry.claim("g", "b", 10, window));
    EXPECT_TRUE(registry.claim("g", "c", 20, window));
    // Full: a new nonce is refused rather than an old claim forgotten early.
    EXPECT_FALSE(registry.claim("g", "d", 30, window));
    EXPECT_EQ(registry.size(), 3u);
    // Once the first two are out of the window, their room is free again.
    EXPECT_TRUE(registry.claim("g", "d", 1015, window));
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_FALSE(registry.claim("g", "c", 1015, window));
    EXPECT_TRUE(registry.claim("g", "a", 1015, window));
    EXPECT_EQ(registry.size(), 3u);
}

}  // namespace
}  // namespace zc::board
