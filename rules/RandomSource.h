// The random numbers a rule step may use, passed in by the caller.
//
// The rules never own a generator: the controller hands in its device's one (see
// table/EngineRandomSource.h for the adapter over the engine's zc::Random), tests and tools hand in a
// SeededRandomSource or a scripted one. Every draw is a uniform integer with the lower bound included
// and the upper bound excluded.
#pragma once

namespace zc {

struct RandomSource {
    virtual ~RandomSource() = default;
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int range(int minInclusive, int maxExclusive) = 0;
};

}  // namespace zc
