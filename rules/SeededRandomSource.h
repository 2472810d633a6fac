// A RandomSource with its own generator, for whatever runs the rules without an engine: the rules'
// tests, seeded sweeps and tools.
//
// It is the same algorithm as the engine's zc::Random (xoshiro256** seeded through splitmix64,
// Lemire's unbiased bounded integers), so a seed gives the same integers under either; the match
// tests compare the two so that they cannot drift apart.
#pragma once

#include <cstdint>

#include "rules/RandomSource.h"

namespace zc {

class SeededRandomSource final : public RandomSource {
public:
    explicit SeededRandomSource(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t next64();
    int range(int minInclusive, int maxExclusive) override;

private:
    std::uint64_t s_[4];
};

}  // namespace zc
