// The engine-free generator the rules' tests use is the engine's generator number for number, so
// the rules' seeded tests replay what the devices deal.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/Random.h"
#include "rules/SeededRandomSource.h"

namespace zc::testing {
namespace {

TEST(RandomStreams, TheRulesGeneratorIsTheEnginesNumberForNumber) {
    struct Span {
        int lo, hi;
    };
    for (const std::uint64_t seed : {0ull, 1ull, 7ull, 0xffffffffffffffffull}) {
        Random engine(seed);
        SeededRandomSource rules(seed);
        for (const Span s :
             {Span{0, 108}, Span{0, 1}, Span{-3, 2}, Span{5, 5}, Span{INT_MIN, INT_MAX}, Span{0, 3}})
            for (int i = 0; i < 200; ++i)
                ASSERT_EQ(rules.range(s.lo, s.hi), engine.range(s.lo, s.hi)) << seed;
        EXPECT_EQ(rules.next64(), engine.next64());
    }
}

}  // namespace
}  // namespace zc::testing
