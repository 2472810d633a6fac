// A RandomSource with its own generator, for whatever runs the rules without an engine: the rules'
// tests, seeded sweeps and tools.
//
// Its numbers are base/SeededGenerator's, as are the engine's zc::Random's, so a seed gives the
// same integers under either.
#pragma once

#include <cstdint>

#include "base/SeededGenerator.h"
#include "rules/RandomSource.h"

namespace zc {

class SeededRandomSource final : public RandomSource {
public:
    explicit SeededRandomSource(std::uint64_t seed = 1) : generator_(seed) {}

    void reseed(std::uint64_t seed) { generator_.reseed(seed); }
    std::uint64_t next64() { return generator_.next64(); }
    int range(int minInclusive, int maxExclusive) override {
        return generator_.range(minInclusive, maxExclusive);
    }
    void fill(int minInclusive, int maxExclusive, std::span<int> out) override {
        for (int& v : out) v = generator_.range(minInclusive, maxExclusive);
    }

private:
    SeededGenerator generator_;
};

}  // namespace zc
