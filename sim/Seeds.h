// Seeds for the many random generators of a simulation, all drawn from the one --seed.
#pragma once

#include <cstdint>

namespace zc::sim {

// SplitMix64's finaliser: neighbouring inputs give unrelated outputs.
constexpr std::uint64_t mixSeed(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A seed of its own for each (seed, a, b), e.g. a match's device and purpose.
constexpr std::uint64_t deriveSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0) {
    return mixSeed(mixSeed(mixSeed(seed) ^ a) ^ (b * 0xD1B54A32D192ED03ull));
}

}  // namespace zc::sim
