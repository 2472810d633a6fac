// The random generator of one device (World).
//
// Every random decision of a device comes from its World's generator so that a test or a
// `--seed` run replays exactly. The numbers are base/SeededGenerator's, which the rules' own
// engine-free source shares, so a seed gives the same integers under either.
#pragma once

#include <cstdint>

#include "base/SeededGenerator.h"

namespace zc {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) : generator_(seed) {}

    void reseed(std::uint64_t seed) { generator_.reseed(seed); }
    // A seed from the operating system's entropy source.
    static std::uint64_t osSeed();
    // The seed of an independent stream named by `tag` under `seed`: one splitmix64 step over the
    // two, so neighbouring seeds or tags give unrelated streams and none equals the seed's own.
    static std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t tag);

    std::uint64_t next64() { return generator_.next64(); }
    // Uniform integer in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) { return generator_.range(minInclusive, maxExclusive); }
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1).
    float value();

private:
    SeededGenerator generator_;
};

}  // namespace zc
