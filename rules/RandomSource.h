// The random numbers a rule step may use, passed in by the caller.
//
// The rules never own a generator: the controller hands in its device's one (see
// table/EngineRandomSource.h for the adapter over the engine's zc::Random), tests and tools hand in a
// SeededRandomSource or a scripted one. Every draw is a uniform integer with the lower bound included
// and the upper bound excluded.
#pragma once

#include <span>

namespace zc {

struct RandomSource {
    virtual ~RandomSource() = default;
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int range(int minInclusive, int maxExclusive) = 0;
    // Fills `out` with as many draws of range(minInclusive, maxExclusive), in order: the same numbers
    // as that many calls. A source over a generator overrides it with one loop, so a shuffle pays one
    // call through the interface for its draws instead of one each.
    virtual void fill(int minInclusive, int maxExclusive, std::span<int> out) {
        for (int& v : out) v = range(minInclusive, maxExclusive);
    }
};

}  // namespace zc
