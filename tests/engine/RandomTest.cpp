// The device's generator: replayable from a seed, and honest about its ranges.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/Random.h"
#include "engine/World.h"

namespace zc::test {
namespace {

// Drives the random generator from fixed seeds, so a failing run repeats with the same numbers.
// The raw 64-bit output is compared as whole sequences, while the range tests sample in bulk and
// check bounds, spread and the answers for empty or reversed arguments.
std::vector<std::uint64_t> draws(Random& r, int n) {
    std::vector<std::uint64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next64());
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    const auto first = draws(a, 100);
    EXPECT_EQ(first, draws(b, 100));
    EXPECT_NE(first, draws(c, 100));
    // By now a has given 100 values, so the next check passes only if reseeding restarts the
    // sequence instead of continuing it.
    a.reseed(7);
    EXPECT_EQ(draws(a, 100), first);

    World w1(99), w2(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(w1.random().range(0, 108), w2.random().range(0, 108));
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBound) {
    Random r(1);
    struct Case {
        int lo, hi;
    };
    // {0, 1} leaves 0 as the sole answer. INT_MIN to INT_MAX spans 2^32 - 1, which does not fit an
    // int, so computing hi - lo as int would overflow.
    for (Case c : {Case{0, 1}, Case{-3, 2}, Case{5, 6}, Case{INT_MIN, INT_MAX}, Case{-10, -9}}) {
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
        }
    }
}

TEST(RandomTest, EmptyOrReversedIntegerRangeAnswersItsLowerBound) {
    Random r(1);
    EXPECT_EQ(r.range(3, 3), 3);
    EXPECT_EQ(r.range(5, 2), 5);
}

TEST(RandomTest, EveryValueOfASmallRangeTurnsUpAboutEquallyOften) {
    Random r(2024);
    constexpr int kSpan = 7, kDraws = 7000;
    int counts[kSpan] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[r.range(0, kSpan)];
    for (int v = 0; v < kSpan; ++v) {
        // Expected 1000 each; 4 standard deviations is about 125.
        EXPECT_GT(counts[v], 850) << v;
        EXPECT_LT(counts[v], 1150) << v;
    }
}

TEST(RandomTest, FloatsStayInTheirRanges) {
    Random r(3);
    // Starting at the opposite ends lets the first draws replace both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const float f = r.range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.range(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace zc::test
