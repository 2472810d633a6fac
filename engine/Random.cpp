#include "engine/Random.h"

#include <random>

namespace zc {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    for (auto& word : s_) word = splitmix64(seed);
}

std::uint64_t Random::streamSeed(std::uint64_t seed, std::uint64_t tag) {
    std::uint64_t x = seed ^ (tag * 0xD1B54A32D192ED03ull);
    return splitmix64(x);
}

std::uint64_t Random::osSeed() {
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
}

std::uint64_t Random::next64() {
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

int Random::range(int minInclusive, int maxExclusive) {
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

float Random::value() { return float(next64() >> 40) * (1.0f / 16777216.0f); }

float Random::range(float minInclusive, float maxInclusive) {
    const float t = float(next64() >> 40) * (1.0f / 16777215.0f);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace zc
