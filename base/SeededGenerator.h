// The seeded generator every random draw of the game comes from: xoshiro256** seeded through
// splitmix64, with Lemire's unbiased bounded integers. Written out rather than taken from <random>,
// whose distributions differ between standard libraries, so a seed replays the same numbers on
// every machine.
//
// It depends on nothing, so that both the engine (a World's generator) and the rules (their
// engine-free source for tests and sweeps) are built on this one definition.
#pragma once

#include <cstdint>

namespace zc {

class SeededGenerator {
public:
    explicit SeededGenerator(std::uint64_t seed) { reseed(seed); }

    void reseed(std::uint64_t seed) {
        for (auto& word : s_) word = splitmix64(seed);
    }

    std::uint64_t next64() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform integer in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
        // Lemire's multiply-shift with rejection: unbiased for every span.
        std::uint32_t x = std::uint32_t(next64() >> 32);
        std::uint64_t m = std::uint64_t(x) * span;
        std::uint32_t low = std::uint32_t(m);
        if (low < span) {
            const std::uint32_t threshold = std::uint32_t(-std::uint32_t(span)) % std::uint32_t(span);
            while (low < threshold) {
                x = std::uint32_t(next64() >> 32);
                m = std::uint64_t(x) * span;
                low = std::uint32_t(m);
            }
        }
        return int(std::int64_t(minInclusive) + std::int64_t(m >> 32));
    }

    // One step of splitmix64 over x, which it advances.
    static std::uint64_t splitmix64(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t s_[4];
};

}  // namespace zc
