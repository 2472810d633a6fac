// The random generator of one device (World).
//
// Every random decision of a device comes from its World's generator so that a test or a
// `--seed` run replays exactly. The algorithm (xoshiro256** seeded through splitmix64, with
// Lemire's unbiased bounded integers) is written out here rather than taken from <random>
// distributions, whose results differ between standard libraries.
#pragma once

#include <cstdint>

namespace zc {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { reseed(seed); }

    void reseed(std::uint64_t seed);
    // A seed from the operating system's entropy source.
    static std::uint64_t osSeed();
    // The seed of an independent stream named by `tag` under `seed`: one splitmix64 step over the
    // two, so neighbouring seeds or tags give unrelated streams and none equals the seed's own.
    static std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t tag);

    std::uint64_t next64();
    // Uniform integer in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1).
    float value();

private:
    std::uint64_t s_[4];
};

}  // namespace zc
