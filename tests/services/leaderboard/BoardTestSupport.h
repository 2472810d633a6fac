// What the record store tests share: a scratch folder, a fixed day, and the private PostgreSQL
// server (skipped when PostgreSQL is not installed, a failure when it is and will not start).
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "services/leaderboard/BoardStore.h"
#include "tests/support/PrivatePostgres.h"
#include "tests/support/ScratchFolder.h"

namespace zc::board::testing {

// 2026-12-25 00:00:00 UTC.
inline constexpr std::int64_t kMidnight = 1798156800000LL;
static_assert(kMidnight % kMsPerDay == 0);

struct TempDir : ::zc::testing::ScratchFolder {
    TempDir() : ::zc::testing::ScratchFolder("zc-board") {}
};

// For SetUp: sets `server`, or skips or fails the test (SetUp must return when `server` is null).
inline void usePostgres(zc::testing::PrivatePostgres*& server) {
    std::string why;
    server = zc::testing::PrivatePostgres::shared(&why);
    if (server != nullptr) return;
    if (!zc::testing::PrivatePostgres::installed())
        GTEST_SKIP() << zc::testing::PrivatePostgres::kNotInstalled;
    GTEST_FAIL() << why;
}

// A database of its own for the calling test; empty (and the test failed) when none could be made.
inline std::string freshDatabase(zc::testing::PrivatePostgres& server) {
    std::string why;
    std::string name = server.freshDatabase(&why);
    EXPECT_FALSE(name.empty()) << why;
    return name;
}

}  // namespace zc::board::testing
